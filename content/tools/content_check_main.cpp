// content_check <manifest> <resource-root> <source-root>: exits 1 and lists every problem.

#include <cstdio>

#include "ContentCheck.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: content_check <manifest> <resource-root> <source-root>\n");
        return 2;
    }
    std::string error;
    auto manifest = content::readManifest(argv[1], &error);
    // Without a manifest there is nothing to check, so this ends with 1, the same code as for
    // problems found; only bad usage gives 2.
    if (!manifest) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto report = content::checkContent(*manifest, argv[2], argv[3]);
    for (const auto& e : report.errors) {
        std::fprintf(stderr, "%s\n", e.c_str());
    }
    // The summary goes to stdout, apart from the problems on stderr.
    std::printf("%d entries checked, %zu problems\n", report.checkedEntries, report.errors.size());
    return report.ok() ? 0 : 1;
}
