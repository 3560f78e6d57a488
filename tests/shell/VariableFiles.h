#pragma once
// Variable files written by hand for the project tests and their screenshot
// tools: one-byte variables of the given names, in order.
#include "model/project/VarList.h"
#include <QString>
#include <initializer_list>

// Writes the variable file of the project with one byte variable per name;
// true when it was written.
inline bool WriteByteVariables(const QString& projectFile, std::initializer_list<const char*> names)
{
    TVarList vars;
    for (const char* name : names) {
        auto* v = new TVar;
        v->Name = name;
        v->Len = 1;
        v->Size = VarByte;
        v->SetCount(1);
        v->Data = v->NewBlock(1);
        vars.TTypedLinkList<TVar>::Add(v);
    }
    return vars.WriteToFile(projectFile, nullptr);
}
