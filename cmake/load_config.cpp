// The program's load configuration: only DependentLoadFlags is set, to LOAD_LIBRARY_SEARCH_SYSTEM32,
// so that Windows 10 1607 and later look for the DLLs its imported DLLs import in System32 too,
// never in the program's folder. GNU ld 2.40 does not point the load-configuration directory here:
// cmake/set_load_config.py does after linking (cmake/JovLoadConfig.cmake). 32-bit: the first 64
// bytes, the size every Windows accepts, without the SafeSEH table's fields; 64-bit: the first 112.
#include <cstdint>

// Every field not set below is zero.
struct LoadConfig {
    uint32_t size{}, timeDateStamp{};
    uint16_t majorVersion{}, minorVersion{};
    uint32_t globalFlagsClear{}, globalFlagsSet{}, criticalSectionDefaultTimeout{};
    uintptr_t deCommitFreeBlockThreshold{}, deCommitTotalFreeThreshold{}, lockPrefixTable{}, maximumAllocationSize{},
        virtualMemoryThreshold{};
#ifdef _WIN64
    uint64_t processAffinityMask{};
    uint32_t processHeapFlags{};
#else
    uint32_t processHeapFlags{}, processAffinityMask{};
#endif
    uint16_t csdVersion{}, dependentLoadFlags{};
    uintptr_t editList{}, securityCookie{};
#ifdef _WIN64
    uint64_t seHandlerTable{}, seHandlerCount{};
#endif
};
static_assert(sizeof(LoadConfig) == (sizeof(void*) == 8 ? 112 : 64), "the load configuration's layout");

extern "C" __attribute__((used)) const LoadConfig _load_config_used = {
    .size = sizeof(LoadConfig),
    .dependentLoadFlags = 0x800,  // LOAD_LIBRARY_SEARCH_SYSTEM32
};
