#pragma once
// What the master benchmarks measure with: the processor time of the calling thread or of
// the whole process (on a
// shared machine the wall clock also counts the time other programs hold the processor),
// and quantiles of a sample.
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace benchmeasure {

inline double ThreadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// The processor time of every thread of the process, for searches on several threads.
inline double ProcessSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// The value below which a share q (0..1) of the sample lies; q = 1 gives the largest.
template <class T>
T Quantile(std::vector<T> sample, double q) {
    std::sort(sample.begin(), sample.end());
    return sample[std::min(sample.size() - 1, size_t(q * double(sample.size())))];
}

}  // namespace benchmeasure
