#pragma once

#include <memory>

#include "ChildForm.h"
#include "Glass.h"

class FilterLine;
class KeyedListView;
class QComboBox;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class TypingSteps;

// The glasses editor: the list of glass names with add, rename (F2) and remove, and the
// hotspot number and display text of the selected glass. Edits go into colGlasses at once,
// each as a command on the context's undo stack. The panel follows the list's selection.
class frmGlasses : public ChildForm {
    Q_OBJECT
public:
    explicit frmGlasses(AppContext& context, QWidget* parent = nullptr);

    void Load() override;
    QList<QMenu*> Menus() const override;
    void Activated() override;
    bool CanFind() const override { return true; }
    void Find() override;

    static inline const QString NewGlassName = QStringLiteral("New Glass (change this)");
    static inline const QString ListHint = QStringLiteral(
        "Press F2 to edit the name of the glass, INS to add a new glass, and DEL to delete the "
        "current glass ...");

    // Controls, in tab order. The filter line covers the top of the list while it is open,
    // which keeps every control at its designed place.
    FilterLine* filterLine;
    KeyedListView* LV;
    QLabel* lblCursor;
    QComboBox* cboCursor;
    QLabel* lblOpacity;
    QComboBox* cboOpacity;
    QLabel* lblShadow;
    QComboBox* cboShadow;
    QLabel* lblHighlight;
    QComboBox* cboHighlight;
    QLabel* lblAnimation;
    QComboBox* cboAnimation;
    QLabel* lblHelpTopic;
    QComboBox* cboHelpTopic;
    QLabel* lblZoom;
    QComboBox* cboZoom;
    QLabel* lblHotspotID;
    QComboBox* cboHotspotID;
    QPlainTextEdit* txtDisplayText;

    // The list's key commands, also in the window's Actions menu and the list's context menu.
    QMenu* mnuActions;
    QAction* mnuAddGlass;
    QAction* mnuRenameGlass;
    QAction* mnuRemoveGlass;

    // The glass shown in the panel; always the selected entry's glass, null with none.
    std::shared_ptr<Glass> CurrentGlass() const { return objCurrentGlass; }

    void AddGlass();
    void RemoveGlass();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void EnableCommands() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FillHotspotList();
    void SetCaption();
    // Shows the glasses whose name holds the filter line's text, or all of them.
    void ApplyFilter();
    // Shows the entry at index in the panel, or no glass with -1.
    void ShowEntry(int index);
    // The rename path of LV: renames the glass and its entry, or refuses.
    bool RenameGlass(const QString& key, const QString& newText);
    void StartRename();
    void cboHotspotID_Click(int index);
    // Shows what an undone or redone step changed, and selects the glass it names.
    // Shows what a change of the glasses changed; after undo and redo, and after this
    // window's own edits, the glass it names.
    void Follow(const DataChange& change);
    // Brings the list's entry of a glass in line with the collection.
    void SyncEntry(const QString& key);

    std::shared_ptr<Glass> objCurrentGlass;
    // Set while the panel is filled from a glass, so that filling is not taken for an edit.
    bool m_showing = false;
    // Turns the typing in the display text box into steps, one per visit.
    TypingSteps* m_displayTextSteps = nullptr;
    // Counts the visits to the hotspot list: arrowing through it is one step.
    int m_hotspotVisit = 1;
};
