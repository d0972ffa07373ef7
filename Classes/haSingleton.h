#pragma once

// Base of every manager: one instance, created with its default constructor on first use.
// A constructor may itself ask for other managers. Discard() deletes the instance so the
// next Instance() builds a fresh one (the battle singletons, at the start of every battle).
template <typename T>
class haSingleton {
public:
    virtual ~haSingleton() = default;

    static T* Instance() {
        if (!m_self) m_self = new T;
        return m_self;
    }
    static bool Exists() { return m_self != nullptr; }
    static void Discard() {
        T* self = m_self;
        m_self = nullptr;
        delete self;
    }

protected:
    static T* m_self;
};

template <typename T>
T* haSingleton<T>::m_self = nullptr;
