// rtfsample: writes one of the benchmarks' generated RTF documents to a file, for measurements
// outside the benchmark program (bench/rtf_peak_memory.sh).
//
//   rtfsample KIND MEGABYTES FILE.rtf   (KIND as sampleKindName names it: plain, dense-cells, ...)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/samples/rtf_samples.h"

int main(int argc, char** argv) {
    using namespace jov::bench;
    std::optional<SampleKind> kind = argc == 4 ? sampleKindFromName(argv[1]) : std::nullopt;
    char* end = nullptr;
    const double megabytes = argc == 4 ? std::strtod(argv[2], &end) : 0;
    if (!kind || end == argv[2] || *end || megabytes <= 0 || megabytes > 1024) {
        std::fprintf(stderr, "usage: rtfsample KIND MEGABYTES FILE.rtf\nkinds:");
        for (SampleKind known : kSampleKinds) std::fprintf(stderr, " %s", std::string(sampleKindName(known)).c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::string rtf = makeSampleRtf(*kind, size_t(megabytes * (1 << 20)));
    std::FILE* file = std::fopen(argv[3], "wb");
    if (!file) {
        std::fprintf(stderr, "rtfsample: cannot write %s\n", argv[3]);
        return 1;
    }
    const bool written = std::fwrite(rtf.data(), 1, rtf.size(), file) == rtf.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "rtfsample: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
