/*
 * Matches a language tag to a supported locale with ICU. A process-wide SupportedMatcher, built on
 * first use, parses every supported tag once and builds an ICU LocaleMatcher over them.
 * matchSupportedLocale parses and canonicalizes the requested tag, then maps the matcher's answer
 * back to its index in kSupportedLocales. The result is therefore always one of the supported
 * tags.
 */
#include <memory>
#include <vector>

#include <unicode/localematcher.h>
#include <unicode/locid.h>

#include "app/services/locale_resolver.h"

namespace vh {

namespace {

// Built once and shared read-only: the supported locales and a matcher over them.
class SupportedMatcher {
 public:
  SupportedMatcher() {
    for (auto tag : kSupportedLocales) {
      UErrorCode status = U_ZERO_ERROR;
      locales_.push_back(
          icu::Locale::forLanguageTag(icu::StringPiece(tag.data(), tag.size()), status));
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::LocaleMatcher::Builder builder;
    builder.setSupportedLocales(locales_.begin(), locales_.end());
    // The first supported locale is the matcher's default, so a desired locale with no good match
    // gives index 0.
    builder.setDefaultLocale(&locales_[0]);
    matcher_ = std::make_unique<icu::LocaleMatcher>(builder.build(status));
    // A failed build leaves no matcher, and bestIndex then answers 0 for every tag.
    if (U_FAILURE(status)) matcher_.reset();
  }

  // Index of the best supported match, 0 (English) when none.
  size_t bestIndex(const icu::Locale& desired) const {
    if (!matcher_) return 0;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale* best = matcher_->getBestMatch(desired, status);
    if (U_FAILURE(status) || best == nullptr) return 0;
    // The result is found by comparing Locale values against the stored list; its position there
    // is the index into kSupportedLocales.
    for (size_t i = 0; i < locales_.size(); ++i)
      if (locales_[i] == *best) return i;
    return 0;
  }

 private:
  std::vector<icu::Locale> locales_;
  std::unique_ptr<icu::LocaleMatcher> matcher_;
};

const SupportedMatcher& supportedMatcher() {
  // A function-local static is built once on first use, with initialization the language makes
  // thread-safe, and is then only read.
  static const SupportedMatcher matcher;
  return matcher;
}

}  // namespace

std::string matchSupportedLocale(std::string_view tag) {
  // Canonical parsing replaces deprecated and legacy codes ("iw" -> "he", "in" -> "id").
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale desired =
      icu::Locale::forLanguageTag(icu::StringPiece(tag.data(), tag.size()), status);
  // A tag that fails to parse, or that yields no language subtag, gets the fallback without
  // reaching the matcher.
  if (U_FAILURE(status) || desired.isBogus() || *desired.getLanguage() == '\0')
    return std::string(kSupportedLocales[0]);
  status = U_ZERO_ERROR;
  desired.canonicalize(status);
  if (U_FAILURE(status)) return std::string(kSupportedLocales[0]);
  return std::string(kSupportedLocales[supportedMatcher().bestIndex(desired)]);
}

}  // namespace vh
