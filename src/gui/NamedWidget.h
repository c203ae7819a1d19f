#pragma once

#include <QString>

#include <utility>

namespace tolvar::gui {

// Creates a widget (or action) of `parent` that carries `name` as its object
// name: the settings, the tests and accessibility tools find controls by it.
template <class W, class Parent, class... Args> W* MakeNamed(Parent* parent, const char* name, Args&&... args) {
    auto* object = new W(std::forward<Args>(args)..., parent);
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace tolvar::gui
