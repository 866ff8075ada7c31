/*
 * Describes streamable classes at run time and gives their objects default load, store and copy
 * behaviour. Each description links to its parent's, and that chain answers inheritance questions.
 * Copying goes through GetCopy, which checks or makes the target and then lets the virtual
 * CopyFieldsTo fill it.
 */
#include "lib/streams/StreamableObject.h"

#include "lib/streams/StreamErrors.h"

#include <QTextStream>
#include <memory>

bool TStreamClass::InheritsFrom(const TStreamClass &other) const
{
    // Compares addresses along the parent chain, starting with the class itself, so a class
    // inherits from itself.
    for (const TStreamClass *c = this; c; c = c->Parent)
        if (c == &other)
            return true;
    return false;
}

TStreamClass TStreamClass::WithCode(const char *name, const TStreamClass &parent, quint32 code, TFactory factory)
{
    // Only an explicitly defined short code passes down. With code 300, a parent's explicit short
    // code 7 gives 7; otherwise the short code is 300.
    const bool inheritShort = parent.ExplicitShortCode;
    return TStreamClass{name, &parent, code, inheritShort ? parent.ShortCode : qint32(code), inheritShort, factory};
}

TStreamClass TStreamClass::WithShortCode(const char *name, const TStreamClass &parent, quint32 code, qint32 shortCode,
                                         TFactory factory)
{
    return TStreamClass{name, &parent, code, shortCode, true, factory};
}

TStreamClass TStreamClass::Inherited(const char *name, const TStreamClass &parent, TFactory factory)
{
    return TStreamClass{name, &parent, parent.Code, parent.ShortCode, parent.ExplicitShortCode, factory};
}

const TStreamClass &TStreamableObject::StaticClass()
{
    static const TStreamClass info{"TStreamableObject", nullptr, 0, 0, false, &TStreamClass::Make<TStreamableObject>};
    return info;
}

TStreamableObject::TStreamableObject() = default;
TStreamableObject::~TStreamableObject() = default;

// The empty bodies let a descendant call its parent's version without knowing whether it does
// anything.
void TStreamableObject::LoadXml(TObjectXMLStream &) {}
void TStreamableObject::Load16(TObjectStream &) {}
void TStreamableObject::LoadAsResult(TObjectStream &) {}
void TStreamableObject::LoadWithLink(TStreamableObject *, TObjectStream &) {}
void TStreamableObject::LoadText(QTextStream &) {}
void TStreamableObject::StoreXml(TObjectXMLStream &) {}
void TStreamableObject::Store16(TObjectStream &) {}
void TStreamableObject::StoreAsResult(TObjectStream &) {}

void TStreamableObject::StoreText(QTextStream &text)
{
    const quint32 code = GetInstanceCode();
    if (code != 150)
        text << code << ';';
}

TStreamableObject *TStreamableObject::NewCopyTarget()
{
    const TStreamClass &cls = ClassType();
    if (!cls.Factory)
        throw EObjectStream(osInvalidWriteClass, {cls.ClassName()}); // an abstract class
    return cls.Factory();
}

void TStreamableObject::CopyFieldsTo(TStreamableObject &) {}

void TStreamableObject::GetCopy(TStreamableObject *&target)
{
    if (target) {
        // Checked before any field is copied: CopyFieldsTo may rely on a target of this class or a
        // descendant.
        if (!target->ClassType().InheritsFrom(ClassType()))
            throw EObjectStream(QStringLiteral("Class mismatch."));
        CopyFieldsTo(*target);
        return;
    }
    // Owned here until the copy is complete, so an exception in CopyFieldsTo deletes the partial
    // object and leaves target null.
    std::unique_ptr<TStreamableObject> made(NewCopyTarget());
    CopyFieldsTo(*made);
    target = made.release();
}

TStreamableObject *TStreamableObject::MakeCopy()
{
    TStreamableObject *target = nullptr;
    GetCopy(target);
    return target;
}
