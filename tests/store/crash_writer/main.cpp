// Test helper: makes entries and settles them in a loop on the store in
// argv[1], reporting on stdout that it is ready ("R 0", after opening) and
// each committed ticket ("E id" after an entry, "S id" after its
// settlement). The reliability test kills it at random.
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/src/clock.h"
#include "store/store.h"

namespace {

void report(char kind, std::int64_t id) {
    const std::string line = std::string(1, kind) + " " + std::to_string(id) + "\n";
    (void)!::write(STDOUT_FILENO, line.data(), line.size());  // one write: never torn
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    auto store = pomi::Store::open(argv[1]);
    if (!store) {
        std::fprintf(stderr, "%s\n", store.error().text().c_str());
        return 1;
    }
    const auto stores = store->stores(false);
    if (stores.empty()) return 1;
    std::mt19937 rng(static_cast<unsigned>(::getpid()));
    report('R', 0);
    for (;;) {
        const std::string last4 = std::to_string(1000 + rng() % 9000);
        const pomi::StoreRow& at = stores[rng() % stores.size()];
        auto id = store->insert_entry(last4, "", at, "공", pomi::now_text());
        if (!id) return 1;
        report('E', *id);
        auto park = store->park_by_id(*id);
        if (!park) return 1;
        pomi::ExitRequest req;
        req.out_at = pomi::now_text();
        req.store = at;
        if (rng() % 2) req.discounts.push_back({"할인권 1시간", false, 60});
        if (!store->settle_exit(*park, req, "출차")) return 1;
        report('S', *id);
    }
}
