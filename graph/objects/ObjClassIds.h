#pragma once
// Class codes of the objects a relative insertion point refers to, as streams written under an
// older signature of their file type store them: 19 (old, new) pairs; a code not in the table
// maps to itself.
#include <QtGlobal>

qint32 NewObjClassFromOld(qint32 code);
qint32 OldObjClassFromNew(qint32 code);
