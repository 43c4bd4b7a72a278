// compute_fee runs for every parked car on every frame. Goal: under 50 ns per call.
#include <benchmark/benchmark.h>

#include "core/src/plate.h"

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
    state.SetLabel("goal: < 50 ns per call");
}
BENCHMARK(BM_ComputeFeeMix);

}  // namespace
