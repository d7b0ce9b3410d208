#pragma once
// The module host's sandbox, set up before the module is loaded so that its own start-up
// code runs inside it too. In this order:
//   - resource limits: data and heap kHostMemoryLimit (so a module that allocates without
//     end gets no more, while the machine stays usable), processor time
//     kHostCpuLimitSeconds as a backstop for one that computes without end behind the
//     game's back, no file may grow (size 0), no core dumps, nothing locked in memory;
//     the number of processes is left alone, since a module's threads count as processes;
//   - not dumpable (no other process of the user may trace it) and no new privileges
//     (nothing it could run gains rights);
//   - Landlock, where the kernel has it: reading is allowed beneath the module's folder,
//     the system's libraries and data (/usr, /lib*, the loader's cache, the time zone),
//     the processor list in /sys, the host's own /proc entry and /dev/null, /dev/zero and
//     /dev/urandom; writing, creating, removing and renaming files is allowed nowhere, and
//     on kernels that know them no TCP port may be bound or reached, no abstract socket
//     reached and no signal sent outside the sandbox;
//   - a seccomp filter (libseccomp): the process is killed (SIGSYS) by any call that opens
//     or reaches a socket, runs a program, starts a process (fork, vfork, clone without
//     CLONE_THREAD: threads stay allowed), traces or reads another process, signals any
//     process but itself, opens a file for writing, changes the file system (create,
//     remove, rename, link, change modes or owners), or reaches the kernel's
//     administration (modules, mounts, name spaces, keys, BPF, io_uring, System V IPC).
#include <string>

#include "ModuleHostProtocol.h"

// Sets the sandbox up for the module file `modulePath` (absolute). The protection reached,
// or nothing with `error` saying why (the host then does not load the module).
bool EnterModuleSandbox(const std::string& modulePath, THostProtection& protection,
                        std::string& error);
