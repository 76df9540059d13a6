#pragma once
// The singleton convention: one instance per class, made by CreateSingleton, fetched by
// GetSingleton and freed by DestroySingleton. A direct construction is refused at run
// time; a direct destruction cannot be written (the destructor is protected) and the
// run-time refusal is kept for Free().
//
// Usage:  class TQORSaver : public TQORSingleton<TQORSaver> {
//             friend class TQORSingleton<TQORSaver>;
//             static QString ClassName() { return "TQORSaver"; } ... };

#include <QCoreApplication>
#include <QString>
#include <utility>

#include "QORException.h"

inline constexpr const char* cSingletonAlreadyExists =
    "Error: Object already created, use %1.GetSingleton.";
inline constexpr const char* cSingletonNotCreatedErrorMsg =
    "Error: Object not created, use %1.CreateSingleton.";
inline constexpr const char* cSingletonCreateErrorMsg =
    "Error: Do not use %1.Create, use %1.CreateSingleton.";
inline constexpr const char* cSingletonDestroyErrorMsg =
    "Error: Do not use %1.Destroy, this would destroy the singleton object, use "
    "%1.DestroySingleton !";

// State of one singleton class. The end-of-program release frees a leftover instance:
// while the application object is being destroyed when there is one (an instance may
// hold Qt resources that must go first), else when the program's statics are destroyed.
template <class T>
struct TQORSingletonState {
    T* FSingleton = nullptr;
    bool FAllowCreate = false;
    bool FAllowDestroy = false;
    bool FReleaseRegistered = false;
    void Release() {
        if (FSingleton) {
            FAllowDestroy = true;
            T* instance = FSingleton;
            FSingleton = nullptr;
            delete instance;
            FAllowDestroy = false;
        }
    }
    ~TQORSingletonState() { Release(); }
};

template <class T>
class TQORSingleton {
  public:
    template <class... Args>
    static void CreateSingleton(Args&&... args) {
        auto& s = State();
        if (s.FSingleton) {
            throw Exception(QString::fromLatin1(cSingletonAlreadyExists).arg(T::ClassName()));
        }
        s.FAllowCreate = true;
        s.FAllowDestroy = true;
        try {
            s.FSingleton = new T(std::forward<Args>(args)...);
        } catch (...) {
            s.FAllowCreate = false;
            s.FAllowDestroy = false;
            throw;
        }
        s.FAllowCreate = false;
        s.FAllowDestroy = false;
        if (!s.FReleaseRegistered && QCoreApplication::instance()) {
            qAddPostRoutine([] { State().Release(); });
            s.FReleaseRegistered = true;
        }
    }

    static T* GetSingleton() {
        T* instance = State().FSingleton;
        if (!instance) ThrowNotCreated();
        return instance;
    }

    static void DestroySingleton() { State().Release(); }

    static bool Created() { return State().FSingleton != nullptr; }

    // Direct release of the instance: refused unless DestroySingleton is running.
    void Free() {
        if (!State().FAllowDestroy) {
            throw Exception(QString::fromLatin1(cSingletonDestroyErrorMsg).arg(T::ClassName()));
        }
        delete static_cast<T*>(this);
    }

    // For instance operations that need the instance.
    static void CheckSingleton() {
        if (!State().FSingleton) ThrowNotCreated();
    }

    [[noreturn]] static void ThrowNotCreated() {
        throw Exception(QString::fromLatin1(cSingletonNotCreatedErrorMsg).arg(T::ClassName()));
    }

  protected:
    TQORSingleton() {
        if (!State().FAllowCreate) {
            throw Exception(QString::fromLatin1(cSingletonCreateErrorMsg).arg(T::ClassName()));
        }
    }
    virtual ~TQORSingleton() = default;
    TQORSingleton(const TQORSingleton&) = delete;
    TQORSingleton& operator=(const TQORSingleton&) = delete;

  private:
    static TQORSingletonState<T>& State() {
        static TQORSingletonState<T> state;
        return state;
    }
};

// The lazy variant of the field-definition classes: CreateSingleton answers the existing
// instance or makes it; a second call is no error.
template <class T>
class TQORLazySingleton : public TQORSingleton<T> {
  public:
    static T* CreateSingleton() {
        if (!TQORSingleton<T>::Created()) TQORSingleton<T>::CreateSingleton();
        return TQORSingleton<T>::GetSingleton();
    }
};

// Put in the private part of a singleton class: grants the convention access to the
// protected destructor and names the class in the messages.
#define QOR_SINGLETON(T)                 \
    friend class TQORSingleton<T>;       \
    friend struct TQORSingletonState<T>; \
                                         \
  public:                                \
    static QString ClassName() {         \
        return QStringLiteral(#T);       \
    }                                    \
                                         \
  private:
