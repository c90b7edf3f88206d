#pragma once
// ITolSheetLink: what a tolerance section page needs of the tolerance editor sheet.
//
// The sheet owns the working copies that the pages edit: one working default section
// and one working section per section of the airfoil model, in model order, and the
// selection marks written by its calculation page (true = the keyword is edited on the
// section pages). A page copies its section out of the sheet when it is bound and back
// when it is left and on OK; it reads the marks when it rebuilds its keyword list.
// The sheet implements this interface; tests implement it with a small double.
#include <array>

#include "datafiles/Keyword.h"
#include "datafiles/ToleranceRecord.h"

class ITolSheetLink {
public:
    using CharacteristicMarks = std::array<bool, kCharacteristicCount>;
    using ParameterMarks = std::array<bool, kSectionParameterCount>;

    virtual ~ITolSheetLink() = default;

    virtual CToleranceSection& GetWorkingDefaultSection() = 0;
    // Working section index (model order); null when the model has no such section.
    virtual CToleranceSection* GetWorkingSection(int index) = 0;
    // By characteristic code.
    virtual const CharacteristicMarks& GetCharacteristicMarks() const = 0;
    // By section-parameter keyword index.
    virtual const ParameterMarks& GetParameterMarks() const = 0;
};
