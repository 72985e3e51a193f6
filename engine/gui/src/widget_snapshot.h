// The widgets of an array as a walk starts, each retained until the walk
// ends: a callback that adds, removes or releases widgets changes the next
// walk, never the one in progress. Callers skip entries whose parent has
// changed when that matters. Entries live in one shared stack, so nested
// walks allocate nothing once it has grown.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/CCArray.h"
#include "engine/gui/UIWidget.h"

namespace cocos2d {
namespace ui {

class WidgetSnapshot {
public:
    explicit WidgetSnapshot(CCArray* widgets) : begin_(pool().size()) {
        if (widgets) {
            for (CCObject* object : widgets->objects()) {
                object->retain();
                pool().push_back(static_cast<Widget*>(object));
            }
        }
        size_ = pool().size() - begin_;
    }
    ~WidgetSnapshot() {
        // Popped before release: a widget destroyed here may start a walk.
        std::vector<Widget*>& widgets = pool();
        while (widgets.size() > begin_) {
            Widget* widget = widgets.back();
            widgets.pop_back();
            widget->release();
        }
    }
    WidgetSnapshot(const WidgetSnapshot&) = delete;
    WidgetSnapshot& operator=(const WidgetSnapshot&) = delete;

    size_t size() const { return size_; }
    // By index: the shared stack may grow (and move) during the walk.
    Widget* operator[](size_t i) const { return pool()[begin_ + i]; }

    class Iterator {
    public:
        Iterator(const WidgetSnapshot* s, size_t i) : s_(s), i_(i) {}
        Widget* operator*() const { return (*s_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return i_ != other.i_; }

    private:
        const WidgetSnapshot* s_;
        size_t i_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size_); }

private:
    static std::vector<Widget*>& pool() {
        static std::vector<Widget*> widgets;
        return widgets;
    }
    size_t begin_;
    size_t size_;
};

}  // namespace ui
}  // namespace cocos2d
