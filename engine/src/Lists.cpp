// Event lists: making and ending them, their locks, and their header image in a file.

#include "EngineApi.h"

#include "platform/Files.h"

#include <array>
#include <new>

namespace {

// A list the engine makes itself, when given no storage: releasing it just drops the lock.
class PlainEventList final : public EventList {
public:
    int16_t Release(uint16_t) override { return EngListUnlock(this); }
};

// A list's header in a file: 15 bytes. Where the in-memory header holds pointers (its table and its
// first block) the image holds zeros; the lock count and mode follow as little-endian words.
constexpr UINT kHeaderImageBytes = 15;
constexpr size_t kImageLockCount = 8;
constexpr size_t kImageLockMode = 10;
using HeaderImage = std::array<uint8_t, kHeaderImageBytes>;

void PutWord(HeaderImage& image, size_t at, uint16_t value)
{
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t GetWord(const HeaderImage& image, size_t at)
{
    return static_cast<uint16_t>(image[at] | (image[at + 1] << 8));
}

} // namespace

extern "C" EventList* EngListCreate(EventList* storage)
{
    EventList* list = storage;
    if (!list) {
        void* memory = EngAlloc(sizeof(PlainEventList));
        if (!memory)
            return nullptr;
        list = new (memory) PlainEventList;
    }
    list->first = EngPoolTake();
    list->lockCount = 0;
    list->lockMode = kListUnlocked;
    return list;
}

extern "C" void EngListDestroy(EventList* list, uint16_t flags)
{
    if (!list)
        return;
    while (EventBlock* block = list->first) {
        list->first = block->next;
        EngBlockDestroy(block, 1);
    }
    if (flags & 1) {
        list->~EventList();
        EngFree(list);
    }
}

extern "C" int16_t EngListLock(EventList* list, uint16_t mode)
{
    if (!list)
        return ENG_LOCKED;
    if ((mode == kLockExclusive && list->lockCount > 0) || list->lockMode == kLockExclusive)
        return ENG_LOCKED;
    list->lockMode = mode;
    ++list->lockCount;
    return 0;
}

extern "C" int16_t EngListUnlock(EventList* list)
{
    if (list && list->lockCount > 0 && --list->lockCount == 0)
        list->lockMode = kListUnlocked;
    return 0;
}

extern "C" UINT EngListWriteHeader(const EventList* list, HFILE file)
{
    HeaderImage image {};
    PutWord(image, kImageLockCount, list->lockCount);
    PutWord(image, kImageLockMode, list->lockMode);
    return _lwrite(file, image.data(), kHeaderImageBytes);
}

extern "C" int16_t EngListReadHeader(EventList* list, HFILE file)
{
    HeaderImage image {};
    if (_lread(file, image.data(), kHeaderImageBytes) != kHeaderImageBytes)
        return 1;
    const uint16_t lockCount = GetWord(image, kImageLockCount);
    const uint16_t lockMode = GetWord(image, kImageLockMode);
    // A count without a mode, a mode without a count, or a mode that does not exist: not a header.
    if (lockMode > kLockExclusive || (lockCount == 0) != (lockMode == kListUnlocked))
        return 1;
    list->lockCount = lockCount;
    list->lockMode = lockMode;
    return 0;
}
