#pragma once
// Binding of the program's nine libraries (LIB/ beside the program), in a fixed
// order that is also the order of freeing. A library is bound only when its
// file exists, loads, and every one of its entry points is found by name in
// that file; then all its addresses are stored together, else none.
#include "model/host/HostContext.h"
#include "model/host/Libraries.h"
#include <QString>
#include <array>
#include <functional>
#include <vector>

enum TLibraryIndex : int {
    kSetupLibrary, kDataLibrary, kTaskLibrary, kLadderLibrary, kTerminalLibrary,
    kScopeLibrary, kCompilerLibrary, kCommLibrary, kDialerLibrary, kLibraryCount
};

struct TLibraryInfo {
    const char* Name;      // the module's name, e.g. "KRDCFG"
    int Progress;          // the splash's progress value shown before it is bound
};

// The nine libraries in binding order.
const std::array<TLibraryInfo, kLibraryCount>& LibraryTable();

// The library's file name in LIB/, e.g. "KRDCFG.so".
QString LibraryFileName(int index);

// The entry-point names a library must export, in the order they are bound.
std::vector<const char*> LibraryEntryPoints(int index);

// The binder (one per program). The communication library's entry points go
// into the host context; the others into the tables of Libraries.h.
class Tvkdyna {
public:
    // lockedRequest: the program's own locked request routine, stored into
    // SendMessageToThread when the communication library is bound.
    Tvkdyna(THostContext& host, TLibraries& tables, FnSendMessage lockedRequest);

    // Binds one library from programFolder()/LIB; true when bound.
    bool Load(int index);
    bool LoadSetupLibrary() { return Load(kSetupLibrary); }
    bool LoadDataLibrary() { return Load(kDataLibrary); }
    bool LoadTaskLibrary() { return Load(kTaskLibrary); }
    bool LoadLadderLibrary() { return Load(kLadderLibrary); }
    bool LoadTerminalLibrary() { return Load(kTerminalLibrary); }
    bool LoadScopeLibrary() { return Load(kScopeLibrary); }
    bool LoadCompilerLibrary() { return Load(kCompilerLibrary); }
    bool LoadCommLibrary() { return Load(kCommLibrary); }
    bool LoadDialerLibrary() { return Load(kDialerLibrary); }

    // Releases a bound library and clears its entry points, so nothing can call
    // into a released module. Nothing when it is not bound.
    void Free(int index);
    // Frees every bound library in binding order.
    void FreeAll();

    bool IsBound(int index) const { return handles_[index] != nullptr; }

    // Told "bound NAME", "refused NAME: why" and "freed NAME" (start-up log).
    void SetObserver(std::function<void(const QString&)> observer) { observer_ = std::move(observer); }

private:
    bool Refuse(const QString& name, const QString& reason);
    void Tell(const QString& event);

    THostContext& host_;
    TLibraries& tables_;
    FnSendMessage lockedRequest_;
    std::array<void*, kLibraryCount> handles_{};
    std::function<void(const QString&)> observer_;
};
