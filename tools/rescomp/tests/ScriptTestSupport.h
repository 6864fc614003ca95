#pragma once
// Helpers for the compiler's tests: compile a script given as text, and a scratch folder for
// scripts that include headers or name image files.

#include "ResourceCompiler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace rescomp::test {

using Bytes = std::vector<uint8_t>;

// A folder of its own under the system's temporary folder, removed at the end of the test.
class ScratchDir {
public:
    ScratchDir()
    {
        static std::atomic<unsigned> serial { 0 };
        m_path = std::filesystem::temp_directory_path()
            / ("rescomp-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }

    std::filesystem::path Write(const std::string& relative, std::string_view content) const
    {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
        return file;
    }
    std::filesystem::path Write(const std::string& relative, const Bytes& content) const
    {
        return Write(relative, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
    }

private:
    std::filesystem::path m_path;
};

inline const std::filesystem::path kScriptPath = "/virtual/test.rc";

// The .RES bytes of a script that must compile.
inline Bytes Compile(std::string_view script, const std::filesystem::path& path = kScriptPath,
    const std::vector<std::filesystem::path>& includeDirs = {})
{
    CompileResult result = CompileScriptText(script, path, includeDirs);
    EXPECT_FALSE(result.error) << result.error->Format();
    return result.res;
}

// The "file:line: message" of a script that must not compile.
inline std::string CompileError(std::string_view script, const std::filesystem::path& path = kScriptPath,
    const std::vector<std::filesystem::path>& includeDirs = {})
{
    const CompileResult result = CompileScriptText(script, path, includeDirs);
    if (!result.error) {
        ADD_FAILURE() << "the script compiled";
        return {};
    }
    return result.error->Format();
}

// The data of the first resource in a .RES image whose type and name are both numbers, after its
// 12-byte header; tests that check the layout of one resource kind use it.
inline Bytes DataOfFirstNumbered(const Bytes& res)
{
    constexpr size_t kHeader = 12;
    if (res.size() < kHeader || res[0] != 0xFF || res[3] != 0xFF) {
        ADD_FAILURE() << "the first resource is not numbered";
        return {};
    }
    const size_t size = static_cast<size_t>(res[8]) | (static_cast<size_t>(res[9]) << 8)
        | (static_cast<size_t>(res[10]) << 16) | (static_cast<size_t>(res[11]) << 24);
    if (res.size() < kHeader + size) {
        ADD_FAILURE() << "the resource is cut short";
        return {};
    }
    return Bytes(res.begin() + kHeader, res.begin() + static_cast<std::ptrdiff_t>(kHeader + size));
}

} // namespace rescomp::test
