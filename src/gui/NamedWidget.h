#pragma once

#include "WindowTexts.h"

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

// A control of the main window with its caption from WindowTexts.h.
template <class W, class Parent> W* MakeCaptioned(Parent* parent, const char* name) {
    return MakeNamed<W>(parent, name, QString::fromUtf8(app::texts::MainControl(name).caption));
}

// What a control of the main window is for, from WindowTexts.h.
inline QString DescriptionOf(const char* name) {
    return QString::fromUtf8(app::texts::MainControl(name).description);
}

} // namespace tolvar::gui
