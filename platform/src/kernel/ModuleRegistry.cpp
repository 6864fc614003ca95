#include "kernel/ModuleRegistry.h"

#include "kernel/HandleValues.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The part of a module file's name before its first dot: "midimap.drv.so" -> "MIDIMAP".
std::string StemOf(const std::filesystem::path& file)
{
    std::string name = file.filename().string();
    return Upper(name.substr(0, name.find('.')));
}

// A further copy of a module loaded from an in-memory file of its own.
struct PrivateCopy {
    void* library = nullptr;
    UniqueFd file;
};

std::string CopyName(const UniqueFd& file) { return "/proc/self/fd/" + std::to_string(file.Get()); }

// Loads a further copy of a module with data of its own. The copy is an anonymous in-memory file:
// a named copy in a shared folder could be replaced by another user between writing and loading.
// The loader knows the copy by its name, /proc/self/fd/N, and hands back the module it holds under
// a name instead of loading another, so the file stays open, and its N taken, while the copy is
// loaded. It goes away with its last mapping when the copy unloads.
PrivateCopy OpenPrivateCopy(const std::filesystem::path& module)
{
    UniqueFd source(open(module.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.IsOpen())
        return {};
    UniqueFd copy(memfd_create(module.filename().c_str(), MFD_CLOEXEC));
    struct stat info {};
    bool copied = copy.IsOpen() && fstat(source.Get(), &info) == 0;
    for (off_t left = info.st_size; copied && left > 0;) {
        ssize_t sent = sendfile(copy.Get(), source.Get(), nullptr, static_cast<size_t>(left));
        copied = sent > 0;
        left -= sent;
    }
    if (!copied)
        return {};
    void* library = dlopen(CopyName(copy).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    return { library, std::move(copy) };
}

// The files of ended copies the loader did not unload. The loader keeps such a copy for the life of
// the process, under its name, so the file stays open as long: a later desktop's copy given the same
// descriptor would be handed the kept module instead.
std::vector<UniqueFd>& KeptCopyFiles()
{
    static std::vector<UniqueFd> files;
    return files;
}

std::span<const uint8_t> ResourcesIn(void* library)
{
    auto* data = static_cast<const uint8_t*>(dlsym(library, "qor_module_resources"));
    auto* size = static_cast<const unsigned long*>(dlsym(library, "qor_module_resources_size"));
    if (!data || !size)
        return {};
    return { data, static_cast<size_t>(*size) };
}

} // namespace

std::string ModuleNameOf(LPCSTR nameOrPath)
{
    std::string s = nameOrPath ? nameOrPath : "";
    size_t slash = s.find_last_of("\\/:");
    if (slash != std::string::npos)
        s = s.substr(slash + 1);
    return Upper(s.substr(0, s.find('.')));
}

std::span<const uint8_t> Module::Resources() const
{
    if (!memoryResources.empty())
        return memoryResources;
    if (instances.empty() || !instances.front()->library)
        return {};
    return ResourcesIn(instances.front()->library);
}

ModuleRegistry::ModuleRegistry(std::filesystem::path moduleDir, std::vector<std::filesystem::path> extraDirs)
    : m_dir(std::move(moduleDir))
    , m_extraDirs(std::move(extraDirs))
{
}

ModuleRegistry::~ModuleRegistry()
{
    while (!m_modules.empty())
        Unload(m_modules.back().get());
}

std::filesystem::path ModuleRegistry::FindFile(const std::string& name) const
{
    auto search = [&](const std::filesystem::path& dir) -> std::filesystem::path {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.path().extension() == ".so" && StemOf(entry.path()) == name)
                return entry.path();
        return {};
    };
    if (auto found = search(m_dir); !found.empty())
        return found;
    for (const auto& dir : m_extraDirs)
        if (auto found = search(dir); !found.empty())
            return found;
    return {};
}

Module* ModuleRegistry::Find(LPCSTR nameOrPath, bool loadIfMissing)
{
    std::string name = ModuleNameOf(nameOrPath);
    if (name.empty())
        return nullptr;
    for (auto& m : m_modules)
        if (m->name == name)
            return m.get();
    if (!loadIfMissing)
        return LoadResident(name);
    std::filesystem::path file = FindFile(name);
    return file.empty() ? nullptr : Load(file);
}

Module* ModuleRegistry::LoadResident(const std::string& name)
{
    // The system's own libraries are loaded from the start, as on the original.
    static const char* const kResident[] = { "MMSYSTEM" };
    if (std::none_of(std::begin(kResident), std::end(kResident), [&](const char* r) { return name == r; }))
        return nullptr;
    std::filesystem::path file = FindFile(name);
    if (file.empty())
        return nullptr;
    Module* module = Load(file);
    if (module)
        module->usage = 1;
    return module;
}

Module* ModuleRegistry::Load(const std::filesystem::path& file)
{
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "Cannot load module %s: %s\n", file.c_str(), dlerror());
        return nullptr;
    }
    auto module = std::make_unique<Module>();
    module->name = StemOf(file);
    module->path = file;
    module->isProgram = dlsym(library, "WinMain") != nullptr;
    std::string title = file.filename().string();
    title = title.substr(0, title.size() - 3); // drop ".so"
    module->fileName = Upper(title.find('.') == std::string::npos ? title + (module->isProgram ? ".EXE" : ".DLL") : title);
    module->handle = HMODULE(AllocateHandleValue());
    auto instance = std::make_unique<Instance>();
    instance->handle = module->isProgram ? HINSTANCE() : module->handle;
    instance->module = module.get();
    instance->library = library;
    module->instances.push_back(std::move(instance));
    m_modules.push_back(std::move(module));
    return m_modules.back().get();
}

void ModuleRegistry::Unload(Module* module)
{
    for (auto& instance : module->instances) {
        if (instance->library)
            dlclose(instance->library);
        if (instance->handle && instance->handle != module->handle)
            ReleaseHandleValue(instance->handle.value);
    }
    ReleaseHandleValue(module->handle.value);
    std::erase_if(m_modules, [&](const auto& m) { return m.get() == module; });
}

Module* ModuleRegistry::FindByHandle(HINSTANCE handle) const
{
    Instance* instance = FindInstance(handle);
    return instance ? instance->module : nullptr;
}

Instance* ModuleRegistry::FindInstance(HINSTANCE handle) const
{
    if (!handle)
        return nullptr;
    for (const auto& m : m_modules) {
        for (const auto& i : m->instances)
            if (i->handle == handle)
                return i.get();
        if (m->handle == handle && !m->instances.empty())
            return m->instances.front().get();
    }
    return nullptr;
}

Instance* ModuleRegistry::NewProgramInstance(Module& module)
{
    // The module's own load serves the first running copy; every further copy gets its own
    // data, as each instance of a program had its own data segment.
    Instance* first = module.instances.front().get();
    if (!first->handle && !first->abandoned) {
        first->handle = HINSTANCE(AllocateHandleValue());
        return first;
    }
    PrivateCopy copy = OpenPrivateCopy(module.path);
    if (!copy.library)
        return nullptr;
    auto instance = std::make_unique<Instance>();
    instance->handle = HINSTANCE(AllocateHandleValue());
    instance->module = &module;
    instance->library = copy.library;
    instance->copyFile = std::move(copy.file);
    module.instances.push_back(std::move(instance));
    return module.instances.back().get();
}

void ModuleRegistry::FreeProgramInstance(Instance* instance)
{
    Module& module = *instance->module;
    ReleaseHandleValue(instance->handle.value);
    if (!instance->copyFile.IsOpen()) {
        instance->handle = HINSTANCE(); // the module's own load stays for the next start
        return;
    }
    dlclose(instance->library);
    // The loader keeps some modules after their last close (one with unique symbols, say); such a
    // copy still answers to its name, so its file stays open for good.
    if (void* kept = dlopen(CopyName(instance->copyFile).c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(kept);
        KeptCopyFiles().push_back(std::move(instance->copyFile));
    }
    std::erase_if(module.instances, [&](const auto& i) { return i.get() == instance; });
}

void ModuleRegistry::AbandonProgramInstance(Instance* instance)
{
    ReleaseHandleValue(instance->handle.value);
    instance->handle = HINSTANCE();
    instance->abandoned = true;
}

HINSTANCE ModuleRegistry::PreviousInstance(const Module& module, const Instance* except) const
{
    for (auto it = module.instances.rbegin(); it != module.instances.rend(); ++it)
        if (it->get() != except && (*it)->handle)
            return (*it)->handle;
    return HINSTANCE();
}

HINSTANCE ModuleRegistry::LoadLibraryModule(LPCSTR name)
{
    Module* module = Find(name, true);
    if (!module)
        return HINSTANCE(2);
    if (module->isProgram)
        return HINSTANCE(11); // not a library
    if (module->usage++ > 0)
        return module->handle;
    Instance& instance = *module->instances.front();
    if (auto libMain = reinterpret_cast<LIBMAINPROC>(Symbol(instance, "LibMain"))) {
        static char emptyCommandLine[1] = "";
        if (!libMain(module->handle, 0, 0, emptyCommandLine)) {
            Unload(module);
            return HINSTANCE(0);
        }
    }
    return module->handle;
}

void ModuleRegistry::FreeLibraryModule(HINSTANCE handle)
{
    Module* module = FindByHandle(handle);
    if (!module || module->isProgram || module->usage <= 0)
        return;
    if (--module->usage > 0)
        return;
    if (auto wep = reinterpret_cast<WEPPROC>(Symbol(*module->instances.front(), "WEP")))
        wep(WEP_FREE_DLL);
    if (onLibraryUnload)
        onLibraryUnload(module->handle);
    Unload(module);
}

void* ModuleRegistry::Symbol(const Instance& instance, const char* name) const
{
    return instance.library ? dlsym(instance.library, name) : nullptr;
}

FARPROC ModuleRegistry::ProcAddress(HINSTANCE handle, LPCSTR nameOrOrdinal) const
{
    Instance* instance = FindInstance(handle);
    if (!instance || !nameOrOrdinal)
        return nullptr;
    // A module may offer fewer of its exports than it holds, as an older copy of a library would.
    using ExportFilter = bool (*)(const char* name);
    auto filter = reinterpret_cast<ExportFilter>(Symbol(*instance, "qor_module_export_filter"));
    if (filter && !IS_INTRESOURCE(nameOrOrdinal) && !filter(nameOrOrdinal))
        return nullptr;
    auto* table = static_cast<const ModuleExport*>(Symbol(*instance, "qor_module_exports"));
    bool byOrdinal = IS_INTRESOURCE(nameOrOrdinal);
    WORD ordinal = static_cast<WORD>(reinterpret_cast<uintptr_t>(nameOrOrdinal));
    for (const ModuleExport* e = table; e && e->address; ++e) {
        if (byOrdinal ? e->ordinal == ordinal : (e->name && std::string_view(e->name) == nameOrOrdinal))
            return reinterpret_cast<FARPROC>(const_cast<void*>(e->address));
    }
    if (byOrdinal)
        return nullptr;
    return reinterpret_cast<FARPROC>(Symbol(*instance, nameOrOrdinal));
}

HINSTANCE ModuleRegistry::AddMemoryModule(const std::string& name, std::vector<uint8_t> resources)
{
    auto module = std::make_unique<Module>();
    module->name = ModuleNameOf(name.c_str());
    module->fileName = Upper(name);
    module->handle = HMODULE(AllocateHandleValue());
    module->memoryResources = std::move(resources);
    module->usage = 1;
    auto instance = std::make_unique<Instance>();
    instance->handle = module->handle;
    instance->module = module.get();
    module->instances.push_back(std::move(instance));
    m_modules.push_back(std::move(module));
    return m_modules.back()->handle;
}

std::optional<std::vector<uint8_t>> ModuleRegistry::ResourcesOfFile(LPCSTR name)
{
    if (Module* loaded = Find(name, false)) {
        auto blob = loaded->Resources();
        return std::vector<uint8_t>(blob.begin(), blob.end());
    }
    std::filesystem::path file = FindFile(ModuleNameOf(name));
    if (file.empty())
        return std::nullopt;
    void* library = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    auto blob = ResourcesIn(library);
    std::vector<uint8_t> copy(blob.begin(), blob.end());
    dlclose(library);
    return copy;
}

} // namespace platform
