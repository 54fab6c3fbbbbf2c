#pragma once

#include <QObject>
#include <QString>

// The child of `owner` of type T with the object name `name` (any name when empty),
// as the operator would find a control by its place on the window. A test that asks
// for a missing one stops, naming it.
template <typename T> T& control(const QObject& owner, const QString& name = {}) {
    T* found = owner.findChild<T*>(name);
    if (!found)
        qFatal("no %s named \"%s\"", T::staticMetaObject.className(), qPrintable(name));
    return *found;
}
