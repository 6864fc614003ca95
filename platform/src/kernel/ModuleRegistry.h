#pragma once
// Finds, loads and unloads the desktop's modules: programs (shared objects exporting WinMain, one
// instance per running copy) and libraries (one instance shared by every task).

#include "kernel/files/UniqueFd.h"
#include "platform/Tasks.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct Module;

// One loaded copy of a module's code and data.
struct Instance {
    HINSTANCE handle;
    Module* module = nullptr;
    void* library = nullptr; // dlopen handle; null for in-memory modules
    UniqueFd copyFile; // a further copy's in-memory file, open while it is loaded; none for the module's own load
    bool abandoned = false; // its task was ended where it stood: its data is no one's to reuse
};

struct Module {
    std::string name;     // upper case, without extension: "KESMO"
    std::string fileName; // as the programs see it: "KESMO.EXE"
    std::filesystem::path path;
    HMODULE handle;
    bool isProgram = false;
    int usage = 0; // library load count
    std::vector<uint8_t> memoryResources;
    std::vector<std::unique_ptr<Instance>> instances;

    std::span<const uint8_t> Resources() const;
};

class ModuleRegistry {
public:
    ModuleRegistry(std::filesystem::path moduleDir, std::vector<std::filesystem::path> extraDirs);
    ~ModuleRegistry();

    const std::filesystem::path& Directory() const { return m_dir; }

    // A module by the name a program gives; loads its file when it is not loaded yet.
    [[nodiscard]] Module* Find(LPCSTR name, bool loadIfMissing);
    [[nodiscard]] Module* FindByHandle(HINSTANCE handleOrInstance) const;
    [[nodiscard]] Instance* FindInstance(HINSTANCE handleOrInstance) const;

    // A new instance of a program; its data is private to it.
    [[nodiscard]] Instance* NewProgramInstance(Module& module);
    void FreeProgramInstance(Instance* instance);
    // For a task ended where it stood: its thread stays parked in the code and its data stays as the
    // task left it, so neither is unloaded nor reused; the next start gets a copy of its own.
    void AbandonProgramInstance(Instance* instance);
    // The most recent running instance of a program other than `except`.
    [[nodiscard]] HINSTANCE PreviousInstance(const Module& module, const Instance* except) const;

    HINSTANCE LoadLibraryModule(LPCSTR name);
    void FreeLibraryModule(HINSTANCE handle);
    // Called as a library goes, before its code is unmapped: its classes must go with it.
    std::function<void(HMODULE)> onLibraryUnload;

    [[nodiscard]] void* Symbol(const Instance& instance, const char* name) const;
    [[nodiscard]] FARPROC ProcAddress(HINSTANCE handle, LPCSTR nameOrOrdinal) const;

    HINSTANCE AddMemoryModule(const std::string& name, std::vector<uint8_t> resources);
    [[nodiscard]] std::optional<std::vector<uint8_t>> ResourcesOfFile(LPCSTR name);

private:
    [[nodiscard]] std::filesystem::path FindFile(const std::string& name) const;
    [[nodiscard]] Module* Load(const std::filesystem::path& file);
    [[nodiscard]] Module* LoadResident(const std::string& name);
    void Unload(Module* module);

    std::filesystem::path m_dir;
    std::vector<std::filesystem::path> m_extraDirs;
    std::vector<std::unique_ptr<Module>> m_modules;
};

// "C:\DIR\Kesmo.exe" -> "KESMO"
[[nodiscard]] std::string ModuleNameOf(LPCSTR nameOrPath);

} // namespace platform
