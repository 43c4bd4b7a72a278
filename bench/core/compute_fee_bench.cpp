// compute_fee runs for every parked car on every frame. Goal: under 50 ns per
// call, processor time, printed as a goal line after Google Benchmark's own.
#include <benchmark/benchmark.h>

#include <optional>

#include "core/src/plate.h"
#include "goal_line.h"

namespace {

void BM_ComputeFeeMix(benchmark::State& state) {
    const std::vector<pomi::FeePolicy> policies = pomi::default_stores();
    const std::vector<std::vector<pomi::AppliedDiscount>> lists = {
        {},
        {{"할인권 1시간", false, 60}},
        {{"할인권 1시간", false, 60}, {"할인권 1시간", false, 60}, {"확인증", false, 25}},
        {{"업무협의", true, 0}},
    };
    std::int64_t minutes = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = policies[i % policies.size()];
        const auto& d = lists[i % lists.size()];
        benchmark::DoNotOptimize(pomi::compute_fee(p, minutes, d));
        minutes = (minutes + 7) % 600;
        ++i;
    }
}
BENCHMARK(BM_ComputeFeeMix);

// The console's report, keeping the mix's processor time a call in nanoseconds.
class MixReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred &&
                run.run_name.function_name == "BM_ComputeFeeMix")
                call_ns = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    std::optional<double> call_ns;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MixReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.call_ns) bench::goal_line("compute_fee, processor time a call", *reporter.call_ns, "ns", 50);
    else bench::failed_line("compute_fee, processor time a call", "not measured");
    return bench::exit_status();
}
