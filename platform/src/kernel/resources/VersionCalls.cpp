// The version calls of the programs' API: a module file's VERSIONINFO resource, found through
// the module registry whether or not the module is loaded.

#include "platform/Version.h"

#include "kernel/ModuleResourceSource.h"
#include "kernel/resources/ResourceTable.h"
#include "kernel/resources/VersionRecord.h"
#include "platform/Resources.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The two length WORDs that open a record. A smaller buffer could not take the outer length that
// GetFileVersionInfo may rewrite.
constexpr size_t kRecordHeaderBytes = 4;

// The bytes of the file's version resource.
std::optional<std::vector<uint8_t>> VersionResourceOf(LPCSTR fileName)
{
    if (fileName == nullptr)
        return std::nullopt;
    const std::optional<std::vector<uint8_t>> bytes = platform::ModuleResourcesOfFile(fileName);
    if (!bytes)
        return std::nullopt;
    const std::optional<platform::ResourceTable> table = platform::ResourceTable::Parse(*bytes);
    if (!table)
        return std::nullopt;
    // The first version resource is taken whatever its name.
    const platform::ResourceEntry* entry = table->FindFirstOfType(platform::ResourceId::Number(RT_VERSION.id));
    if (entry == nullptr)
        return std::nullopt;
    // Copied out because entry->data points into the local bytes, which are gone after the return.
    return std::vector<uint8_t>(entry->data.begin(), entry->data.end());
}

} // namespace

DWORD GetFileVersionInfoSize(LPCSTR fileName, DWORD* handle)
{
    // The handle carries nothing: it is set to 0 here, and GetFileVersionInfo ignores the one it
    // gets.
    if (handle != nullptr)
        *handle = 0;
    const std::optional<std::vector<uint8_t>> record = VersionResourceOf(fileName);
    return record ? static_cast<DWORD>(record->size()) : 0;
}

BOOL GetFileVersionInfo(LPCSTR fileName, DWORD /*handle*/, DWORD len, void* data)
{
    if (data == nullptr || len < kRecordHeaderBytes)
        return FALSE;
    const std::optional<std::vector<uint8_t>> record = VersionResourceOf(fileName);
    if (!record || record->size() < kRecordHeaderBytes)
        return FALSE;
    const size_t count = std::min<size_t>(len, record->size());
    auto* out = static_cast<uint8_t*>(data);
    std::memcpy(out, record->data(), count);
    const auto outerLength = static_cast<uint16_t>(out[0] | (out[1] << 8));
    // A shortened copy must state its own size, because VerQueryValue takes the extent of the
    // block from this field. For a record of 300 bytes and a len of 100, the outer length changes
    // from 300 to 100. The count fits in 16 bits here, being less than a 16-bit length.
    if (outerLength > count) {
        out[0] = static_cast<uint8_t>(count & 0xFF);
        out[1] = static_cast<uint8_t>((count >> 8) & 0xFF);
    }
    return TRUE;
}

BOOL VerQueryValue(const void* block, LPCSTR subBlock, void** buffer, UINT* len)
{
    // Both outputs are cleared before the arguments are checked, so a failed call leaves null and
    // 0 in whichever of them was given.
    if (buffer != nullptr)
        *buffer = nullptr;
    if (len != nullptr)
        *len = 0;
    if (block == nullptr || subBlock == nullptr || buffer == nullptr || len == nullptr)
        return FALSE;
    // The record's own outer length is all there is to say how large the caller's copy is.
    const auto* bytes = static_cast<const uint8_t*>(block);
    const size_t recordLength = static_cast<size_t>(bytes[0] | (bytes[1] << 8));
    // The value found is a part of the caller's own block, so it needs no freeing and lasts as
    // long as that block.
    const std::optional<std::span<const uint8_t>> value
        = platform::VersionRecord::Query(std::span<const uint8_t>(bytes, recordLength), subBlock);
    if (!value)
        return FALSE;
    *buffer = const_cast<uint8_t*>(value->data());
    *len = static_cast<UINT>(value->size());
    return TRUE;
}
