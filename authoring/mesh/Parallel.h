#pragma once
// Generated content made side by side at start-up: meshes and sprites that depend on nothing but
// their inputs are computed on worker threads, each into its own slot, and put into the scene in
// order afterwards, so the result is the same as made one after another.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace velmora::authoring {

struct ParallelWork {
    // Threads a piece of work may use, this one among them. A test that sets 1 to compare puts
    // back kMaxThreads.
    static constexpr unsigned kMaxThreads = 8;
    static inline unsigned maxThreads = kMaxThreads;
};

// Calls body(i) once for every i below n, on up to ParallelWork::maxThreads threads. The bodies
// must not touch the scene or anything another body writes.
template <class Body> void parallelFor(size_t n, const Body& body) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < n;)
            body(i);
    };
    const unsigned workers =
        std::clamp(std::thread::hardware_concurrency(), 1u, std::max(1u, ParallelWork::maxThreads));
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < workers && w < n; ++w)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
}

} // namespace velmora::authoring
