#pragma once
// Root of every object that is written into files or copied deeply.
//
// A streamable class derives from TStreamableObject (or a descendant) with ZRG_STREAMABLE() in its
// body and ZRG_STREAM_CLASS (or _SHORT with a 16-bit short code, or _INHERITED to answer the
// parent's code) in its source. It overrides Load/Store as a pair, each calling the parent's first,
// and CopyFieldsTo (with NewCopyTarget when construction takes arguments) for the deep copy. Its
// folder's registration function (one per folder) registers it, and RegisterAllClasses calls those
// in the layer order. No static initialiser registers anything; a code registered twice for two
// classes stops start-up.
//
// Loading makes an empty object through the class's factory and runs its virtual Load on it: the
// Load operations take the place of load constructors.
#include <QString>
#include <cstdint>
#include <type_traits>

class TObjectStream;
class TObjectXMLStream;
class QTextStream;
class TStreamableObject;

// Class-level facts of a streamable class: what a class reference and its virtual
// constructor give. One static instance per class, made on first use.
struct TStreamClass {
    using TFactory = TStreamableObject *(*)();

    const char *Name;
    const TStreamClass *Parent;
    quint32 Code;             // registration code (inherited from the parent when not defined)
    qint32 ShortCode;         // code of the 16-bit format (the registration code unless defined)
    bool ExplicitShortCode;   // the short code was defined by this class or an ancestor
    TFactory Factory;         // makes an empty object; null for abstract classes

    bool InheritsFrom(const TStreamClass &other) const;
    QString ClassName() const { return QString::fromLatin1(Name); }

    template <class T> static TStreamableObject *Make()
    {
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
            return nullptr;
        else
            return new T();
    }
    // A class with its own code; its short code is inherited when an ancestor defined one.
    static TStreamClass WithCode(const char *name, const TStreamClass &parent, quint32 code, TFactory factory);
    // A class with its own code and short code.
    static TStreamClass WithShortCode(const char *name, const TStreamClass &parent, quint32 code, qint32 shortCode,
                                      TFactory factory);
    // A class that answers its parent's codes.
    static TStreamClass Inherited(const char *name, const TStreamClass &parent, TFactory factory);
};

// In a class body: the class-level facts and the virtual accessor.
#define ZRG_STREAMABLE()                                                                                              \
public:                                                                                                               \
    static const TStreamClass &StaticClass();                                                                         \
    const TStreamClass &ClassType() const override { return StaticClass(); }

// In a source file: a class with its own registration code.
#define ZRG_STREAM_CLASS(Class, ParentClass, Code)                                                                    \
    const TStreamClass &Class::StaticClass()                                                                          \
    {                                                                                                                 \
        static const TStreamClass info =                                                                              \
            TStreamClass::WithCode(#Class, ParentClass::StaticClass(), Code, &TStreamClass::Make<Class>);             \
        return info;                                                                                                  \
    }
// ... with its own short code for the 16-bit format.
#define ZRG_STREAM_CLASS_SHORT(Class, ParentClass, Code, ShortCode)                                                   \
    const TStreamClass &Class::StaticClass()                                                                          \
    {                                                                                                                 \
        static const TStreamClass info = TStreamClass::WithShortCode(#Class, ParentClass::StaticClass(), Code,       \
                                                                     ShortCode, &TStreamClass::Make<Class>);          \
        return info;                                                                                                  \
    }
// ... answering its parent's codes.
#define ZRG_STREAM_CLASS_INHERITED(Class, ParentClass)                                                                \
    const TStreamClass &Class::StaticClass()                                                                          \
    {                                                                                                                 \
        static const TStreamClass info =                                                                              \
            TStreamClass::Inherited(#Class, ParentClass::StaticClass(), &TStreamClass::Make<Class>);                  \
        return info;                                                                                                  \
    }

class TStreamableObject {
public:
    TStreamableObject();
    virtual ~TStreamableObject();
    TStreamableObject(const TStreamableObject &) = delete;
    TStreamableObject &operator=(const TStreamableObject &) = delete;

    static const TStreamClass &StaticClass();
    virtual const TStreamClass &ClassType() const { return StaticClass(); }

    // Added to the registration code by the result form; drawing objects answer 0.
    virtual quint32 GetCodeOffset() const { return 0x80000000u; }

    // Load operations read into this object (a new one, or an existing one read again in place).
    // Each class first calls its parent's, then reads its own fields in a fixed order.
    virtual void Load(TObjectStream &) {} // nothing of its own: inline, so descendants' calls cost nothing
    virtual void LoadXml(TObjectXMLStream &stream);
    virtual void Load16(TObjectStream &stream);
    virtual void LoadAsResult(TObjectStream &stream);
    // Data items attach their catalogue item before reading their result form.
    virtual void LoadWithLink(TStreamableObject *link, TObjectStream &stream);
    virtual void LoadText(QTextStream &text);

    // Store operations: the pairs of the load operations.
    virtual void Store(TObjectStream &) {}
    virtual void StoreXml(TObjectXMLStream &stream);
    virtual void Store16(TObjectStream &stream);
    // Writes the registration code and ";" (nothing for the plain collection, code 150).
    virtual void StoreText(QTextStream &text);
    virtual void StoreAsResult(TObjectStream &stream);

    virtual void RemoveEmptyItems() {}
    virtual void TrimEmptyTail() {}
    // Whether the object holds nothing worth keeping.
    virtual bool IsEmpty() const { return true; }
    virtual void PropagateHook() {}
    // Tidies the object after loading.
    virtual void Compact() {}

    // Deep copy. A missing target is made (the caller owns it); a target of another class
    // raises EObjectStream "Class mismatch." and is left unchanged.
    void GetCopy(TStreamableObject *&target);
    // Convenience: a new deep copy of the same class.
    TStreamableObject *MakeCopy();

    virtual QString GetClassNameText() const { return ClassType().ClassName(); }
    quint32 GetInstanceCode() const { return ClassType().Code; }
    static quint32 GetRegistrationCode() { return StaticClass().Code; }

protected:
    // Makes an empty target for GetCopy; classes whose construction takes arguments override it.
    virtual TStreamableObject *NewCopyTarget();
    // Copies this class's own fields into target (of this class or a descendant);
    // each class first calls its parent's.
    virtual void CopyFieldsTo(TStreamableObject &target);
};

// A typed deep copy: new object of the source's class.
template <class T> T *CopyOf(T &source) { return static_cast<T *>(source.MakeCopy()); }
