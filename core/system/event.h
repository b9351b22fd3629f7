// TQB_Event<T>: an ordered list of handlers called with one argument when the event fires.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Events fire on the UI thread: an event must not be fired or changed from two threads at once.
// Handlers run in the order they subscribed. A disabled event never fires. While an event with
// two or more handlers fires, firing it again does nothing (with a single handler the nested call
// goes through). A handler may unsubscribe itself or any other handler while the event fires;
// a removed handler is not called afterwards, and the others still run.
template <typename T>
class TQB_Event {
public:
    using Id = std::uint64_t;

    TQB_Event() = default;
    TQB_Event(const TQB_Event&) = delete;
    TQB_Event& operator=(const TQB_Event&) = delete;
    virtual ~TQB_Event() { records_.clear(); }

    // A plain function, a lambda or any other callable taking the argument.
    template <typename F>
    Id Subscribe(F&& handler) {
        return add(nullptr, std::function<void(T)>(std::forward<F>(handler)));
    }
    // A member function of `object`; UnsubscribeObject(object) removes it with its siblings.
    template <typename C>
    Id Subscribe(C* object, void (C::*method)(T)) {
        return add(object, [object, method](T arg) { (object->*method)(std::forward<T>(arg)); });
    }

    bool Unsubscribe(Id id) {
        for (auto& record : records_) {
            if (record->live && record->id == id) {
                remove(*record);
                purge();
                return true;
            }
        }
        return false;
    }
    // Removes every handler subscribed with `object`; the count removed.
    std::size_t UnsubscribeObject(const void* object) {
        std::size_t removed = 0;
        for (auto& record : records_) {
            if (record->live && object != nullptr && record->object == object) {
                remove(*record);
                ++removed;
            }
        }
        purge();
        return removed;
    }

    void Fire(T arg) {
        if (!enabled_ || live_count_ == 0) {
            return;
        }
        if (live_count_ == 1) {
            call_single(arg);
            return;
        }
        if (firing_) {
            return;
        }
        firing_ = true;
        // Handlers subscribed while firing wait for the next firing.
        const std::size_t count = records_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (records_[i]->live) {
                // The record stays alive (only marked) until the firing ends.
                Record& record = *records_[i];
                record.handler(arg);
            }
        }
        firing_ = false;
        purge();
    }

    void ClearHandlers() {
        for (auto& record : records_) {
            if (record->live) {
                remove(*record);
            }
        }
        purge();
    }

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    bool IsFiring() const { return firing_; }
    std::size_t HandlerCount() const { return live_count_; }

private:
    struct Record {
        Id id;
        const void* object;
        std::function<void(T)> handler;
        bool live;
    };

    Id add(const void* object, std::function<void(T)> handler) {
        const Id id = ++last_id_;
        records_.push_back(std::make_unique<Record>(Record{id, object, std::move(handler), true}));
        ++live_count_;
        return id;
    }

    // Only marks the record: it is erased by purge() once no firing runs.
    void remove(Record& record) {
        record.live = false;
        --live_count_;
    }

    void purge() {
        if (firing_ || nesting_ > 0) {
            return;
        }
        std::erase_if(records_, [](const std::unique_ptr<Record>& r) { return !r->live; });
    }

    // A lone handler is called even while the event fires; its record must survive the call.
    void call_single(T& arg) {
        for (std::size_t i = 0; i < records_.size(); ++i) {
            if (records_[i]->live) {
                ++nesting_;
                records_[i]->handler(arg);
                --nesting_;
                purge();
                return;
            }
        }
    }

    std::vector<std::unique_ptr<Record>> records_;
    std::size_t live_count_ = 0;
    Id last_id_ = 0;
    int nesting_ = 0;
    bool firing_ = false;
    bool enabled_ = true;
};
