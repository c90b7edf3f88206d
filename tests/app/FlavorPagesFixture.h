#pragma once
// Shared by the tests of the flavor editor's pages: a flavor to edit, a sheet of
// pages run through the scripted modal seam, and the customer identifier set for
// one test.
#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>

#include "TestFiles.h"
#include "app/dialogs/DialogGround.h"
#include "app/dialogs/ScriptedModalSeam.h"
#include "datafiles/FlavorFile.h"
#include "geometry/Settings.h"

// Sets the process-wide customer identifier until the end of the scope.
class CCustomerScope {
public:
    explicit CCustomerScope(std::string id) : m_saved(CustomerID) { CustomerID = std::move(id); }
    ~CCustomerScope() { CustomerID = m_saved; }
    CCustomerScope(const CCustomerScope&) = delete;
    CCustomerScope& operator=(const CCustomerScope&) = delete;

private:
    std::string m_saved;
};

// A flavor with the built-in defaults whose file does not exist (yet).
inline std::unique_ptr<CFlavorFile> NewFlavor(const std::string& name = "edited.FLV")
{
    return std::make_unique<CFlavorFile>(TestPath(name), "");
}

// Runs the sheet through the seam: the script acts on the shown sheet, then OK is
// pressed when okAtEnd. Returns QDialog::Accepted or Rejected.
inline int RunSheet(CScriptedModalSeam& seam, CSorviPropertySheet& sheet,
                    const std::function<void(CSorviPropertySheet&)>& script, bool okAtEnd = true)
{
    seam.dialogScripts.push_back([&sheet, script, okAtEnd](QDialog& d) {
        script(sheet);
        if (okAtEnd)
            FindControl<QPushButton>(&d, kIdOk)->click();
    });
    return sheet.DoModal();
}

inline QComboBox* ComboOf(const QWidget* page, int id)
{
    return FindControl<QComboBox>(page, id);
}
inline QAbstractButton* ButtonOf(const QWidget* page, int id)
{
    return FindControl<QAbstractButton>(page, id);
}
inline QLineEdit* EditOf(const QWidget* page, int id)
{
    return FindControl<QLineEdit>(page, id);
}
// Shown within its page. Controls made while their page is on screen are shown by
// a queued event, as the running application would.
inline bool Shown(const QWidget* page, int id)
{
    QCoreApplication::processEvents();
    const QWidget* w = FindControlWidget(page, id);
    return w && w->isVisibleTo(page);
}
