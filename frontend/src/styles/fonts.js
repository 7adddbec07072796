// The two typefaces, shipped with the page so it looks right offline (SIL Open Font License).
// Latin and Latin Extended cover the six languages; the browser loads a file only when a
// character of its range is shown.
import '@fontsource/outfit/latin-300.css';
import '@fontsource/outfit/latin-ext-300.css';
import '@fontsource/outfit/latin-400.css';
import '@fontsource/outfit/latin-ext-400.css';
import '@fontsource/outfit/latin-500.css';
import '@fontsource/outfit/latin-ext-500.css';
import '@fontsource/outfit/latin-600.css';
import '@fontsource/outfit/latin-ext-600.css';
import '@fontsource/outfit/latin-700.css';
import '@fontsource/outfit/latin-ext-700.css';
import '@fontsource/outfit/latin-800.css';
import '@fontsource/outfit/latin-ext-800.css';
import '@fontsource/fira-code/latin-400.css';
import '@fontsource/fira-code/latin-ext-400.css';
import '@fontsource/fira-code/latin-500.css';
import '@fontsource/fira-code/latin-ext-500.css';
import '@fontsource/fira-code/latin-600.css';
import '@fontsource/fira-code/latin-ext-600.css';
