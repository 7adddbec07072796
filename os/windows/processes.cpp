/*
 * Implements the Windows process service. To start a program it looks the program up along PATH,
 * builds its command line and prepares the child's three standard handles: inherited, piped or
 * NUL. It then calls CreateProcessW with inheritance limited to those handles, started suspended
 * when a job must admit the child first. The returned WindowsProcessHandle owns the process handle
 * and one PipeReader per captured stream; wait drains the readers before reading the exit code and
 * keeps the result. Other processes are opened by id or ended by image name through a Toolhelp
 * snapshot, and job objects group started children so they can be ended together.
 */
#include "os/windows/processes.h"

#include "os/windows/win32.h"
// After windows.h, which it builds on.
#include <tlhelp32.h>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/text.h"
#include "os/windows/command_line.h"
#include "os/windows/owned_handle.h"
#include "os/windows/system_error.h"
#include "os/windows/wide_text.h"
#include "os/windows/wide_values.h"

namespace vh::os {
namespace {

using win::OwnedHandle;

Error lastSystemError() {
  return win::windowsError(::GetLastError());
}

// True only for an existing path that is not a folder; lookPath tests each candidate with it, so a
// folder named like a program is passed over.
bool isFile(const std::string& path) {
  DWORD attributes = ::GetFileAttributesW(toWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Reads a pipe to its end on a thread of its own, so a child that fills one pipe while we wait
// on the other never blocks. The thread owns what it reads into: a handle dropped without
// waiting leaves it to finish when the child ends, instead of blocking until then.
class PipeReader {
 public:
  // The State is shared with the thread so it outlives this object when the reader is dropped
  // unfinished; the handle is moved in before the thread starts, so the thread never sees an empty
  // one.
  explicit PipeReader(OwnedHandle readEnd) : state_(std::make_shared<State>()) {
    state_->readEnd = std::move(readEnd);
    thread_ = std::thread([state = state_] {
      char buffer[16384];
      DWORD n = 0;
      // Ends when ReadFile fails, as it does once every write end of the pipe is closed, or
      // reports zero bytes; both mean the stream is over.
      while (::ReadFile(state->readEnd.get(), buffer, sizeof buffer, &n, nullptr) && n > 0)
        state->text.append(buffer, n);
    });
  }
  ~PipeReader() {
    // Detached, the thread keeps its own reference to State and ends by itself when the pipe
    // closes.
    if (thread_.joinable()) thread_.detach();
  }
  // Blocks until every writer of the stream has closed it, then hands over all that was read.
  std::string finish() {
    if (thread_.joinable()) thread_.join();
    return std::move(state_->text);
  }

 private:
  struct State {
    OwnedHandle readEnd;
    std::string text;
  };
  std::shared_ptr<State> state_;
  std::thread thread_;
};

class WindowsProcessHandle final : public ProcessHandle {
 public:
  WindowsProcessHandle(OwnedHandle process, ProcessId pid, bool child, OwnedHandle out = {},
                       OwnedHandle err = {})
      : process_(std::move(process)), pid_(pid), child_(child) {
    if (out) out_.emplace(std::move(out));
    if (err) err_.emplace(std::move(err));
  }

  ProcessId pid() const override { return pid_; }

  // Only children can be waited on, since only they carry pipes. The mutex makes concurrent
  // callers share one completion: a later caller gets the cached copy.
  Result<Completion> wait() override {
    if (!child_) return fail("wait: the process was not started by this program");
    std::lock_guard lock(waitMu_);
    if (completion_) return *completion_;
    Completion done;
    // Draining first makes the captured text complete: each finish returns only after the stream's
    // last writer closed it.
    if (out_) done.capturedOutput = out_->finish();
    if (err_) done.capturedError = err_->finish();
    if (::WaitForSingleObject(process_.get(), INFINITE) == WAIT_FAILED)
      return std::unexpected(lastSystemError());
    DWORD code = 0;
    if (!::GetExitCodeProcess(process_.get(), &code)) return std::unexpected(lastSystemError());
    // The unsigned code is converted to int, so a code above INT_MAX turns negative: 0xC0000005
    // becomes -1073741819.
    done.exitCode = static_cast<int>(code);
    completion_ = done;
    return done;
  }

  Result<void> terminate() override {
    // A zero timeout only polls; a signalled handle means the process has already ended, which is
    // reported as an error.
    if (::WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0)
      return fail("process already finished");
    if (!::TerminateProcess(process_.get(), 1)) return std::unexpected(lastSystemError());
    return {};
  }

 private:
  OwnedHandle process_;
  const ProcessId pid_;
  const bool child_;
  std::optional<PipeReader> out_, err_;
  std::mutex waitMu_;
  std::optional<Completion> completion_;
};

// The three standard handles of a child, inheritable, and the parent's ends of its pipes.
struct ChildStreams {
  // Indexed 0 input, 1 output, 2 error; parentOut and parentErr stay empty unless that stream is
  // captured.
  OwnedHandle childEnds[3];
  OwnedHandle parentOut, parentErr;
};

Result<OwnedHandle> inheritableCopy(HANDLE handle) {
  HANDLE copy = nullptr;
  // Duplicated into this same process with inheritance on, leaving the original standard handle as
  // it was.
  if (!::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
    return std::unexpected(lastSystemError());
  return OwnedHandle(copy);
}

// Stdin gets a read-only NUL, stdout and stderr a write-only one, each inheritable from creation.
Result<OwnedHandle> openNullDevice(bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  OwnedHandle null = win::ownHandle(::CreateFileW(L"NUL", write ? GENERIC_WRITE : GENERIC_READ,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                                  OPEN_EXISTING, 0, nullptr));
  if (!null) return std::unexpected(lastSystemError());
  return null;
}

Result<ChildStreams> prepareStreams(const StartOptions& options) {
  ChildStreams streams;
  const StreamMode modes[3] = {options.standardInput, options.standardOutput,
                               options.standardError};
  const DWORD standard[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  // Inherit with a usable handle of our own gives a copy of it, Capture on output or error gives a
  // new pipe, anything else gives NUL; so Capture on input, or Inherit in a host without standard
  // handles, reads NUL.
  for (int fd = 0; fd < 3; ++fd) {
    Result<OwnedHandle> end;
    HANDLE own = ::GetStdHandle(standard[fd]);
    if (modes[fd] == StreamMode::Inherit && own && own != INVALID_HANDLE_VALUE) {
      end = inheritableCopy(own);
    } else if (modes[fd] == StreamMode::Capture && fd > 0) {
      SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
      HANDLE readEnd = nullptr, writeEnd = nullptr;
      if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return std::unexpected(lastSystemError());
      // Only the child's end may be inherited.
      ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
      (fd == 1 ? streams.parentOut : streams.parentErr).reset(readEnd);
      // The parent's read end is stored before the next stream is made, so an error on a later
      // stream still closes it.
      end = OwnedHandle(writeEnd);
    } else {
      end = openNullDevice(fd > 0);
    }
    if (!end) return std::unexpected(end.error());
    streams.childEnds[fd] = std::move(*end);
  }
  return streams;
}

// The environment block: "NAME=value" entries, each NUL-terminated, and one more NUL.
Result<std::wstring> environmentBlock(const std::vector<std::string>& entries) {
  std::wstring block;
  for (const auto& entry : entries) {
    auto wide = win::toWideString(entry);
    if (!wide) return std::unexpected(wide.error());
    block += *wide;
    block += L'\0';
  }
  // An empty block is still two NULs: {} gives two NULs, {"A=1"} gives "A=1", a NUL, then the
  // closing NUL.
  if (entries.empty()) block += L'\0';
  block += L'\0';
  return block;
}

// The attribute list that restricts inheritance to exactly the child's three handles, so a
// start on another thread at the same moment cannot leak its pipe ends into this child.
class InheritList {
 public:
  // handles_ is kept as a member because the attribute list refers to its storage until the list
  // is deleted.
  explicit InheritList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    // The first call, with no list, only reports the size the list needs.
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    // If either step fails, get() yields null and start leaves out EXTENDED_STARTUPINFO_PRESENT,
    // so the child is created without the restriction.
    ready_ =
        ::InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
        ::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                    handles_.size() * sizeof(HANDLE), nullptr, nullptr);
  }
  ~InheritList() {
    if (list_) ::DeleteProcThreadAttributeList(list_);
  }
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return ready_ ? list_ : nullptr; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  bool ready_ = false;
};

bool sameImageName(const wchar_t* exeFile, const std::string& imageName) {
  return equalFold(toUtf8(exeFile), imageName);
}

// The ids of every process whose image file name is `imageName`, the program's own excepted.
std::vector<DWORD> processesNamed(const std::string& imageName) {
  std::vector<DWORD> ids;
  OwnedHandle snapshot = win::ownHandle(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  // A failed snapshot gives an empty list, which endByImageName takes as nothing to end.
  if (!snapshot) return ids;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  // The program's own id and id 0 are skipped, so ending by name never ends the host.
  const DWORD self = ::GetCurrentProcessId();
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID != self && entry.th32ProcessID != 0 &&
        sameImageName(entry.szExeFile, imageName))
      ids.push_back(entry.th32ProcessID);
  }
  return ids;
}

BOOL CALLBACK closeWindowOf(HWND window, LPARAM ids) {
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  // ids points to endByImageName's vector, which outlives the enumeration since EnumWindows
  // returns only when it is done.
  const auto& wanted = *reinterpret_cast<const std::vector<DWORD>*>(ids);
  for (DWORD id : wanted)
    if (id == owner) ::PostMessageW(window, WM_CLOSE, 0, 0);
  // Returning TRUE keeps the enumeration going, so every top-level window of every matching
  // process gets WM_CLOSE; the message is posted, not waited for.
  return TRUE;
}

class JobGroup final : public ProcessGroup {
 public:
  explicit JobGroup(OwnedHandle job) : job_(std::move(job)) {}
  // Returns the number of processes active just before the job was ended, or 0 when that query
  // failed.
  size_t endAll() override {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    // The count is for the log alone: the job is ended whatever it says.
    if (!::QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &accounting,
                                     sizeof accounting, nullptr))
      accounting.ActiveProcesses = 0;
    ::TerminateJobObject(job_.get(), 1);
    return accounting.ActiveProcesses;
  }
  // Puts a process that has not run yet into the job; a host whose own job forbids nesting
  // leaves it outside, started all the same.
  void admit(HANDLE process) { ::AssignProcessToJobObject(job_.get(), process); }

 private:
  OwnedHandle job_;
};

}  // namespace

std::shared_ptr<ProcessGroup> WindowsProcesses::newGroup() {
  OwnedHandle job(::CreateJobObjectW(nullptr, nullptr));
  // Without a job there is no group; start then runs the child without suspending it.
  if (!job) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  // Allowing breakaway lets children started detached leave the job, so endAll does not reach
  // them.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_BREAKAWAY_OK;
  ::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return std::make_shared<JobGroup>(std::move(job));
}

Result<std::string> WindowsProcesses::lookPath(const std::string& program) {
  return win::lookPathIn(program, environmentVariable(L"PATH"), environmentVariable(L"PATHEXT"),
                         isFile);
}

uint32_t creationFlagsFor(const StartOptions& options) {
  uint32_t flags = 0;
  // A detached start asks to leave the caller's job; start retries without this flag where that
  // job forbids it.
  if (options.detached) flags |= CREATE_BREAKAWAY_FROM_JOB;
  if (options.ownConsole) flags |= CREATE_NEW_CONSOLE;
  if (options.noConsoleWindow) flags |= CREATE_NO_WINDOW;
  if (options.ownProcessGroup) flags |= CREATE_NEW_PROCESS_GROUP;
  return flags;
}

Result<std::unique_ptr<ProcessHandle>> WindowsProcesses::start(const StartOptions& options) {
  // The resolved path is what runs; options.program is still what the command line gives as the
  // first argument.
  auto path = lookPath(options.program);
  if (!path) return std::unexpected(path.error());
  // Arguments for a batch file must pass checkBatchArguments before any command line is built.
  if (win::isBatchFile(*path))
    if (auto safe = win::checkBatchArguments(options.arguments); !safe)
      return std::unexpected(safe.error());
  auto line = win::buildCommandLine(options.program, options.arguments);
  if (!line) return std::unexpected(line.error());
  auto wideLine = win::toWideString(*line);
  auto widePath = win::toWideString(*path);
  if (!wideLine || !widePath) return fail("invalid argument");
  std::optional<std::wstring> wideDirectory;
  if (options.workingDirectory) {
    auto directory = win::toWideString(*options.workingDirectory);
    if (!directory) return std::unexpected(directory.error());
    wideDirectory = *directory;
  }
  std::optional<std::wstring> block;
  if (options.environment) {
    auto made = environmentBlock(*options.environment);
    if (!made) return std::unexpected(made.error());
    block = std::move(*made);
  }

  // From here on, any early return closes the prepared handles through their owners.
  auto streams = prepareStreams(options);
  if (!streams) return std::unexpected(streams.error());
  InheritList inherit(
      {streams->childEnds[0].get(), streams->childEnds[1].get(), streams->childEnds[2].get()});

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = streams->childEnds[0].get();
  startup.StartupInfo.hStdOutput = streams->childEnds[1].get();
  startup.StartupInfo.hStdError = streams->childEnds[2].get();
  if (options.hiddenWindow) {
    startup.StartupInfo.dwFlags |= STARTF_USESHOWWINDOW;
    startup.StartupInfo.wShowWindow = SW_HIDE;
  }
  startup.lpAttributeList = inherit.get();
  // A process joins its group before its first instruction, so nothing it starts escapes it.
  auto* group = dynamic_cast<JobGroup*>(options.group.get());
  // Suspension is asked for only with a JobGroup; another ProcessGroup type, or none, lets the
  // child run at once.
  DWORD flags = creationFlagsFor(options) | CREATE_UNICODE_ENVIRONMENT |
                (inherit.get() ? EXTENDED_STARTUPINFO_PRESENT : 0) | (group ? CREATE_SUSPENDED : 0);

  PROCESS_INFORMATION info{};
  auto create = [&](DWORD creation) {
    std::wstring mutableLine = *wideLine;  // CreateProcessW may write into the command line
    return ::CreateProcessW(widePath->c_str(), mutableLine.data(), nullptr, nullptr, TRUE, creation,
                            block ? block->data() : nullptr,
                            wideDirectory ? wideDirectory->c_str() : nullptr, &startup.StartupInfo,
                            &info);
  };
  BOOL created = create(flags);
  // A host inside a job that forbids breaking away cannot give its children that freedom; the
  // program still has to start.
  if (!created && ::GetLastError() == ERROR_ACCESS_DENIED && (flags & CREATE_BREAKAWAY_FROM_JOB))
    created = create(flags & ~static_cast<DWORD>(CREATE_BREAKAWAY_FROM_JOB));
  if (!created) return failWrap(fmt::format("exec: {}", quote(*path)), lastSystemError());
  // The main thread is resumed only after admission, whether or not admission succeeded.
  if (group) {
    group->admit(info.hProcess);
    ::ResumeThread(info.hThread);
  }
  ::CloseHandle(info.hThread);
  // The parent's copies of the child's ends are closed, so a captured pipe's write end lives only
  // in the child and its reader sees the stream end when the child closes it.
  for (auto& end : streams->childEnds) end.reset();
  return std::make_unique<WindowsProcessHandle>(OwnedHandle(info.hProcess), info.dwProcessId, true,
                                                std::move(streams->parentOut),
                                                std::move(streams->parentErr));
}

Result<std::unique_ptr<ProcessHandle>> WindowsProcesses::open(ProcessId pid) {
  // Id 0 is rejected before any system call.
  if (pid == 0) return failf("invalid process id {}", pid);
  // Filing the program itself would make a teardown end the host.
  if (pid == ::GetCurrentProcessId()) return fail("the program's own process cannot be opened");
  OwnedHandle process(::OpenProcess(
      PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return std::unexpected(lastSystemError());
  // child is false, so wait refuses this handle; terminate works through the PROCESS_TERMINATE
  // right asked for above.
  return std::make_unique<WindowsProcessHandle>(std::move(process), pid, false);
}

void WindowsProcesses::endByImageName(const std::string& imageName, bool force) {
  // An empty name matches nothing.
  if (imageName.empty()) return;
  std::vector<DWORD> ids = processesNamed(imageName);
  if (ids.empty()) return;
  if (!force) {
    ::EnumWindows(closeWindowOf, reinterpret_cast<LPARAM>(&ids));
    return;
  }
  // Processes that cannot be opened, for lack of rights or because they already ended, are skipped
  // without error.
  for (DWORD id : ids) {
    OwnedHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, id));
    if (process) ::TerminateProcess(process.get(), 1);
  }
}

std::vector<std::string> WindowsProcesses::environment() {
  std::vector<std::string> entries;
  wchar_t* block = ::GetEnvironmentStringsW();
  if (!block) return entries;
  // Each entry ends at its NUL; the empty entry after the last one ends the walk.
  for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1)
    entries.push_back(toUtf8(entry));
  ::FreeEnvironmentStringsW(block);
  return entries;
}

std::string WindowsProcesses::ownExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A failed call gives an empty path.
    if (length == 0) return {};
    // A length equal to the buffer's size means the path was cut short, so the buffer doubles and
    // the call repeats: 260 units, then 520, and so on.
    if (length < buffer.size()) return toUtf8(std::wstring_view(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace vh::os
