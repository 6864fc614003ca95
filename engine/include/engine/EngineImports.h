#pragma once
// The engine library as its callers reach it: every function bound by ordinal from the loaded KESMOENG
// and called under its own name (EngInsertInOrder(...)), and the shared block whose fields the library
// exports one by one.

#include "engine/EngineExports.h"
#include "platform/Tasks.h"

#include <cstddef>

#define ENGINE_IMPORT_POINTER(ordinal, name, result, parameters, arguments) result(*name) parameters = nullptr;
#define ENGINE_IMPORT_CALL(ordinal, name, result, parameters, arguments)                                               \
    inline result name parameters                                                                                      \
    {                                                                                                                  \
        return g_engineImports.name arguments;                                                                         \
    }
#define ENGINE_IMPORT_BIND(ordinal, name, result, parameters, arguments)                                               \
    bound.name = reinterpret_cast<result(*) parameters>(GetProcAddress(engine, MAKEINTRESOURCE(ordinal)));             \
    complete = complete && bound.name != nullptr;
#define ENGINE_IMPORT_BIND_DATA(ordinal, field)                                                                        \
    complete = complete                                                                                                \
        && engine_imports::BindSharedField(                                                                            \
            bound.shared, GetProcAddress(engine, MAKEINTRESOURCE(ordinal)), offsetof(EngineShared, field));

struct EngineImports {
    ENGINE_EXPORTS(ENGINE_IMPORT_POINTER, ENGINE_EXPORT_SKIP)
    EngineShared* shared = nullptr;
};

inline EngineImports g_engineImports;

ENGINE_EXPORTS(ENGINE_IMPORT_CALL, ENGINE_EXPORT_SKIP)

// The engine's shared block; valid once BindEngineImports has succeeded.
inline EngineShared& EngShared()
{
    return *g_engineImports.shared;
}

namespace engine_imports {

// Takes one data item's address; every item must be its own field of one and the same block.
inline bool BindSharedField(EngineShared*& shared, FARPROC address, size_t fieldOffset)
{
    if (!address)
        return false;
    auto* block = reinterpret_cast<EngineShared*>(reinterpret_cast<char*>(address) - fieldOffset);
    if (!shared)
        shared = block;
    return shared == block;
}

} // namespace engine_imports

// Binds every export of the loaded engine by its ordinal. False, with nothing bound, when any is
// missing or the data items do not lie in one shared block.
[[nodiscard]] inline bool BindEngineImports(HINSTANCE engine)
{
    EngineImports bound;
    bool complete = true;
    ENGINE_EXPORTS(ENGINE_IMPORT_BIND, ENGINE_IMPORT_BIND_DATA)
    if (!complete)
        return false;
    g_engineImports = bound;
    return true;
}

#undef ENGINE_IMPORT_POINTER
#undef ENGINE_IMPORT_CALL
#undef ENGINE_IMPORT_BIND
#undef ENGINE_IMPORT_BIND_DATA
