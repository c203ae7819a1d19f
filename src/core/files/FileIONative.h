#pragma once

#include "files/FileIO.h"

#ifndef _WIN32
#include <sys/types.h>
#endif

// The few handle operations that differ between the platforms, for the file
// layer's own use. Each returns the system's error code, 0 on success.
namespace tolvar::native {

// Closes the handle; it is closed even when an error is returned.
int Close(NativeHandle handle) noexcept;
// Makes what was written to the handle durable; a handle with nothing to
// make durable (a pipe, a read-only file system) succeeds.
int Flush(NativeHandle handle) noexcept;
// Reads up to `count` bytes from the position into `buffer`, setting `got`
// to the bytes read: 0 at the end (of a pipe too, once its writer is gone).
// With `interruptible`, a signal that interrupts the wait fails the read
// instead of being waited out.
int Read(NativeHandle handle, void* buffer, std::size_t count, std::size_t& got, bool interruptible = false) noexcept;
// Reads or writes up to `count` bytes at `offset`, setting `done` to the
// bytes moved (0 when reading at the end).
int ReadAt(NativeHandle handle, std::int64_t offset, void* buffer, std::size_t count, std::size_t& done) noexcept;
int WriteAt(NativeHandle handle, std::int64_t offset, const void* data, std::size_t count, std::size_t& done) noexcept;
// Moves the read/write position `count` bytes on.
int MoveBy(NativeHandle handle, std::int64_t count) noexcept;
// Moves the read/write position back to the start of the file.
int Rewind(NativeHandle handle) noexcept;
// Sets the file's size to its write position: cuts off what lies beyond,
// reserved room included, or extends it with a hole.
int SetSizeToPosition(NativeHandle handle) noexcept;

// The size of the file the handle is open on.
int SizeOf(NativeHandle handle, std::int64_t& size) noexcept;
// Room for `size` bytes from the file's start, allocated without changing
// the size or, where that cannot be done, checked to be free. A full disk
// gives the system's own code for it.
int ReserveRoom(NativeHandle handle, std::int64_t size) noexcept;

// The identity of the file the handle is open on.
int IdentityOfHandle(NativeHandle handle, FileIdentity& identity) noexcept;

#ifndef _WIN32
// open() with O_CLOEXEC, tried again when a signal interrupts it. Unlike the
// operations above it returns the descriptor, or -1 with errno set.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) noexcept;
#endif

} // namespace tolvar::native
