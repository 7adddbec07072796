// Decoding, validating and re-encoding a realistic 50-step workspace document, against an anchor:
// the JSON library's own round trip of the same text (nlohmann: parse into its tree, dump with an
// indent), which keeps none of the document's rules.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/document/workspace.h"

namespace {

// Builds the benchmark input by encoding a Workspace, so the text is in the stored form and passes
// validation. It has 50 steps with non-ASCII arguments and a name containing <, & and >.
std::string realisticDocument() {
  vh::Workspace ws;
  ws.WorkspaceID = "full_stack_day";
  ws.Name = "Full-stack day <frontend & backend>";
  ws.Hotkey = "Ctrl+Alt+9";
  ws.VirtualDesktop = 2;
  const char* types[] = {"application", "background_process", "url", "health_check", "steam_game"};
  for (int i = 1; i <= 50; ++i) {
    vh::LaunchStep step;
    step.Step = i;
    // The type word cycles with i % 5. Step 1 gets "background_process" and step 5 gets
    // "application" (index 0), so each word is used ten times.
    step.Type = types[i % 5];
    step.Executable = fmt::format("C:\\Program Files\\Tool {}\\tool{}.exe", i, i);
    step.Arguments = vh::List<std::string>{"--profile", fmt::format("work-{}", i), "--flag=é✓"};
    step.WaitForCompletion = i % 7 == 0;
    step.TimeoutSeconds = i % 5 == 3 ? 30 : 0;
    // Only even steps get window rules. Step 6 gets monitor 6 % 3 + 1 = 1, X = 100 * (6 % 4) =
    // 200, Y 50, width 960 and height 600.
    if (i % 2 == 0)
      step.WindowRules =
          vh::WindowRules{fmt::format("Tool {}", i), i % 3 + 1, 100 * (i % 4), 50, 960, 600};
    ws.LaunchSequence.push_back(step);
  }
  // The teardown fields are type, executable, arguments and process name. The command rule names
  // an executable and the kill_process rule names a process, so both satisfy validation.
  ws.TeardownSequence.push_back(
      {"command", "docker", {"compose", "-f", "C:/dev/compose.yml", "down"}, ""});
  ws.TeardownSequence.push_back({"kill_process", "", {}, "tool1.exe"});
  return vh::encodeWorkspace(ws);
}

void BM_DecodeValidateEncode(benchmark::State& state) {
  // The text is built once, outside the loop, so only decoding, validating and encoding are timed.
  const std::string text = realisticDocument();
  for (auto _ : state) {
    auto ws = vh::decodeWorkspace(text);
    // A document that fails to decode or breaks a rule marks this benchmark as errored.
    if (!ws || !ws->Validate()) state.SkipWithError("document did not load");
    std::string out = vh::encodeWorkspace(*ws);
    benchmark::DoNotOptimize(out);
  }
  // One item is one document. Bytes count the input text, so the throughput is input bytes per
  // second.
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  // kIsRate divides the iteration count by elapsed time, giving documents per second.
  // SummaryReporter reads this counter by its name.
  state.counters["documents/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeValidateEncode);

void BM_AnchorLibraryRoundTrip(benchmark::State& state) {
  const std::string text = realisticDocument();
  for (auto _ : state) {
    // ordered_json keeps the input's key order, so the dump lists keys as read. No document rules
    // are checked.
    auto value = nlohmann::ordered_json::parse(text);
    std::string out = value.dump(2);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["documents/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnchorLibraryRoundTrip);

// The console report, then one line with both figures and their ratio.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Prints the console report first, then records documents/s per benchmark name for plain
  // iteration runs only. Aggregate rows are skipped, and a later repetition overwrites an earlier
  // one.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      auto rate = run.counters.find("documents/s");
      if (rate != run.counters.end()) rates_[run.benchmark_name()] = rate->second.value;
    }
  }
  // Prints nothing unless both benchmarks ran, for example when a filter excluded one. A ratio of
  // 2000 to 4000 prints 0.50.
  void summarise() const {
    auto ours = rates_.find("BM_DecodeValidateEncode");
    auto anchor = rates_.find("BM_AnchorLibraryRoundTrip");
    if (ours == rates_.end() || anchor == rates_.end()) return;
    std::printf(
        "documents per second (decode + validate + encode): vornhall %.0f, anchor %.0f "
        "(the library's own parse + dump), ratio %.2f\n",
        ours->second, anchor->second, ours->second / anchor->second);
  }

 private:
  // Maps a benchmark name to its last recorded documents/s.
  std::map<std::string, double> rates_;
};

}  // namespace

// summarise runs after RunSpecifiedBenchmarks has returned, so every rate has already been
// recorded.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.summarise();
  benchmark::Shutdown();
  return 0;
}
