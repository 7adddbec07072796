/*
 * Records what the host asks of the tray, under one mutex so calls from any thread are kept.
 * Set-up and relabels go into one ordered list of strings, "setup" or the language tag. Notices go
 * into a separate list with their tag. The getters hand back copies.
 */
#pragma once
// A tray that records what the host asks of it: set-up, relabels (by tag) and notices.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/core/tray.h"

namespace vh::testing {

class FakeTray final : public Tray {
 public:
  void setup() override { record("setup"); }
  void relabel(const std::string& languageTag) override { record(languageTag); }
  void notify(const Notice& notice, const std::string& languageTag) override {
    std::lock_guard lock(mu_);
    notices_.emplace_back(notice, languageTag);
  }

  // Returns a copy taken under the lock, so a test can read it while the host keeps calling.
  std::vector<std::string> calls() const {
    std::lock_guard lock(mu_);
    return calls_;
  }
  std::vector<std::pair<Notice, std::string>> notices() const {
    std::lock_guard lock(mu_);
    return notices_;
  }

 private:
  void record(std::string call) {
    std::lock_guard lock(mu_);
    calls_.push_back(std::move(call));
  }

  // Mutable so the const getters can lock it.
  mutable std::mutex mu_;
  std::vector<std::string> calls_;
  std::vector<std::pair<Notice, std::string>> notices_;
};

}  // namespace vh::testing
