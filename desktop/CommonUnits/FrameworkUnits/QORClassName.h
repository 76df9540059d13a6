#pragma once
// The run-time class name of an object, for the "%s.%s" prefix of framework messages.

#include <cxxabi.h>

#include <QString>
#include <cstdlib>
#include <typeinfo>

template <class T>
QString QORClassName(const T& aObject) {
    const char* mangled = typeid(aObject).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    // Messages name the class alone, without the namespace it may be declared in.
    const qsizetype scope = name.lastIndexOf(QStringLiteral("::"));
    return scope < 0 ? name : name.mid(scope + 2);
}
