#pragma once
// Small rules shared by the flavor editor's pages, where a control cannot hold
// every value a flavor file can.
//
// - A check box holds on or off, while an option may hold more (SAVECMM 2 is
//   PRINT): a box left ticked keeps the stored non-zero value, a changed tick
//   stores 1 or 0.
// - A combo box (or radio group) shows no selection for a value beyond its items:
//   the stored value is then kept, never replaced by -1.
#include <QComboBox>

inline int StoredCheck(int stored, bool checked)
{
    if (!checked)
        return 0;
    return stored != 0 ? stored : 1;
}

// Selects the item of the value, or none when the combo has no such item.
inline void SelectItem(QComboBox* combo, int value)
{
    if (combo)
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

// The selected item, or the stored value when nothing is selected.
inline int StoredItem(const QComboBox* combo, int stored)
{
    const int item = combo ? combo->currentIndex() : -1;
    return item >= 0 ? item : stored;
}

// A radio group's index as the exchange gives it (-1: no button checked).
inline int StoredIndex(int index, int stored)
{
    return index >= 0 ? index : stored;
}
