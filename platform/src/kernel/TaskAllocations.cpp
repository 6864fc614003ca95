#include "kernel/TaskAllocations.h"

#if defined(__SANITIZE_ADDRESS__)
#define QOR_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_LEAK_CHECKER 1
#endif
#endif

#if defined(QOR_LEAK_CHECKER)

#include <sanitizer/lsan_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

// The sanitizer runtime calls these after every allocation and before every free.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*onAllocate)(const volatile void*, size_t), void (*onFree)(const volatile void*));

namespace platform {

namespace {

    thread_local uint64_t t_owner = 0;
    // The book's own allocations and frees come back through the hooks: they are not counted.
    thread_local bool t_inBook = false;

    // Blocks are kept under a disguised address: the book must not be what keeps a leaked block
    // reachable in the checker's eyes.
    uintptr_t Disguised(const volatile void* block)
    {
        return ~reinterpret_cast<uintptr_t>(block);
    }

    const void* Plain(uintptr_t disguised)
    {
        return reinterpret_cast<const void*>(~disguised);
    }

    struct Book {
        std::mutex mutex;
        std::unordered_map<uintptr_t, uint64_t> owners;
        std::atomic<size_t> size { 0 };
    };

    // Never destroyed: frees at the process's end still come through the hook.
    Book& TheBook()
    {
        static Book* book = new Book;
        return *book;
    }

    void Allocated(const volatile void* block, size_t)
    {
        if (t_owner == 0 || t_inBook || !block)
            return;
        t_inBook = true;
        Book& book = TheBook();
        {
            std::lock_guard lock(book.mutex);
            book.owners[Disguised(block)] = t_owner;
            book.size = book.owners.size();
        }
        t_inBook = false;
    }

    void Freed(const volatile void* block)
    {
        Book& book = TheBook();
        if (t_inBook || !block || book.size == 0)
            return;
        t_inBook = true;
        {
            std::lock_guard lock(book.mutex);
            book.owners.erase(Disguised(block));
            book.size = book.owners.size();
        }
        t_inBook = false;
    }

} // namespace

void OwnAllocationsFor(uint64_t taskSerial)
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(Allocated, Freed) != 0;
    (void)installed;
    t_owner = taskSerial;
}

void ExcuseAllocationsOf(uint64_t taskSerial)
{
    const bool outer = t_inBook;
    t_inBook = true;
    Book& book = TheBook();
    {
        std::lock_guard lock(book.mutex);
        for (auto it = book.owners.begin(); it != book.owners.end();) {
            if (it->second != taskSerial) {
                ++it;
                continue;
            }
            __lsan_ignore_object(Plain(it->first));
            it = book.owners.erase(it);
        }
        book.size = book.owners.size();
    }
    t_inBook = outer;
}

} // namespace platform

#else

namespace platform {

void OwnAllocationsFor(uint64_t) { }
void ExcuseAllocationsOf(uint64_t) { }

} // namespace platform

#endif
