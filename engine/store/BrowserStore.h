#pragma once
#ifdef __EMSCRIPTEN__
#include "engine/store/KeyValueStore.h"

namespace engine {

// The store of the browser build: IndexedDB database "skyloop", object
// store "entries", one record per key holding its type and value. The page
// reads every record before the game starts (web/store.js), so opening is
// synchronous like the desktop file.
//
// Each write-out is one readwrite transaction with a put or a delete per
// changed key, committed at once; IndexedDB applies transactions whole and
// in order, so a closed tab keeps every write-out except at most the last
// one, still in flight. A transaction the browser aborts later (storage
// full, say) is noticed at the next write-out, which then rewrites every
// key, so nothing the game kept in memory stays unsaved.
class BrowserStore final : public KeyValueStore {
public:
    // Takes over what the page loaded. Throws StoreError when the page has
    // no database (storage blocked or unavailable), with the browser's reason.
    BrowserStore();
    ~BrowserStore() override;

    // Records found on open that were skipped (unknown type or bad value).
    int skippedOnOpen() const { return skipped_; }

protected:
    bool Persist(bool removeAllFirst, const std::vector<Change>& changes) override;

private:
    bool PutAll();
    int skipped_ = 0;
    bool failing_ = false;  // the last write-out failed (logged once until one succeeds)
    bool rewrite_ = false;  // a write-out was lost: the next one writes every key
};

}  // namespace engine
#endif
