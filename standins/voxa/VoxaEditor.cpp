/*
 * Builds a dialog that edits one stored substance at a time. Show copies a record from the
 * library's store into the widgets, and Save reads the widgets back, checks them and writes them
 * in one transaction. The two share the GUID of the record on screen, which stays empty for a new
 * substance until a save succeeds. One flag mutes the widgets' signals while code fills them, and
 * another records unsaved edits, which decides whether closing asks a question.
 */
#include "VoxaEditor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace voxa {

namespace {

// A cell that was never filled has no item, as in a row just added, so a null item reads as empty
// text.
QString CellText(const QTableWidget* aTable, int aRow, int aColumn) {
    const QTableWidgetItem* item = aTable->item(aRow, aColumn);
    return item ? item->text().trimmed() : QString();
}

// A value as the user typed it. Numbers are written with a point: a comma where the point
// belongs ("12,5", or "1,000" meant as one thousand) is refused with the reason, never read
// as a decimal separator.
QString TypedValue(const QString& aWhat, const QString& aValue) {
    // The normaliser serves only as a test here: text it would alter is refused, and text it
    // leaves alone goes to the store exactly as it stands in the cell.
    if (NormaliseNumber(aValue, QStringLiteral(",")) != aValue)
        throw Error(QStringLiteral("%1: \"%2\" is not a number (the decimal separator is a "
                                   "point, as in 1.5).")
                        .arg(aWhat, aValue));
    return aValue;
}

// The row must already exist. The table takes ownership of each item, and setItem raises
// itemChanged, so the caller has to hold FLoading to keep a fill from counting as an edit.
void SetRow(QTableWidget* aTable, int aRow, const QStringList& aTexts) {
    for (int column = 0; column < aTexts.size(); ++column)
        aTable->setItem(aRow, column, new QTableWidgetItem(aTexts[column]));
}

}  // namespace

// The library is held by reference and must outlive the dialog.
Editor::Editor(Library& aLibrary, const QString& aGUID, bool aCloseConfirmation, QWidget* aParent)
    : QDialog(aParent), FLibrary(aLibrary), FCloseConfirmation(aCloseConfirmation) {
    setWindowTitle(QStringLiteral("Substances (stand-in library)"));
    FSubstances = new QListWidget;
    FCode = new QLineEdit;
    FLockedNote = new QLabel(QStringLiteral("Default substance: read-only"));
    FAttributes = new QTableWidget(0, 2);
    FAttributes->setHorizontalHeaderLabels({QStringLiteral("Attribute"), QStringLiteral("Value")});
    FAttributes->horizontalHeader()->setStretchLastSection(true);
    FMetabolites = new QTableWidget(0, 3);
    FMetabolites->setHorizontalHeaderLabels({QStringLiteral("Metabolite code"),
                                             QStringLiteral("Compartment (1-4)"),
                                             QStringLiteral("FraPrtDau")});
    FMetabolites->horizontalHeader()->setStretchLastSection(true);

    auto* newButton = new QPushButton(QStringLiteral("New substance"));
    auto* addAttribute = new QPushButton(QStringLiteral("Add attribute"));
    auto* removeAttribute = new QPushButton(QStringLiteral("Remove attribute"));
    auto* addMetabolite = new QPushButton(QStringLiteral("Add metabolite"));
    auto* removeMetabolite = new QPushButton(QStringLiteral("Remove metabolite"));
    auto* saveButton = new QPushButton(QStringLiteral("Save"));
    // The button for a new substance is left out on purpose: it stays usable while a locked record
    // is shown.
    FEditButtons = {addAttribute, removeAttribute, addMetabolite, removeMetabolite, saveButton};
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);

    auto* left = new QVBoxLayout;
    left->addWidget(FSubstances);
    left->addWidget(newButton);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Code:")));
    codeRow->addWidget(FCode);
    codeRow->addWidget(FLockedNote);
    auto* attributeButtons = new QHBoxLayout;
    attributeButtons->addWidget(addAttribute);
    attributeButtons->addWidget(removeAttribute);
    auto* metaboliteButtons = new QHBoxLayout;
    metaboliteButtons->addWidget(addMetabolite);
    metaboliteButtons->addWidget(removeMetabolite);
    auto* right = new QVBoxLayout;
    right->addLayout(codeRow);
    right->addWidget(FAttributes);
    right->addLayout(attributeButtons);
    right->addWidget(new QLabel(QStringLiteral("Metabolites")));
    right->addWidget(FMetabolites);
    right->addLayout(metaboliteButtons);
    right->addWidget(saveButton);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 3);
    // The widgets above were made without a parent. Adding the nested layouts to this one hands
    // them to the dialog, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    connect(newButton, &QPushButton::clicked, this, &Editor::NewSubstance);
    connect(addAttribute, &QPushButton::clicked, this, &Editor::AddAttributeRow);
    connect(removeAttribute, &QPushButton::clicked, this,
            [this] { RemoveSelectedRow(FAttributes); });
    connect(addMetabolite, &QPushButton::clicked, this, &Editor::AddMetaboliteRow);
    connect(removeMetabolite, &QPushButton::clicked, this,
            [this] { RemoveSelectedRow(FMetabolites); });
    connect(saveButton, &QPushButton::clicked, this, &Editor::Save);
    // The Close button has the reject role, so it reaches done() through reject(), as Esc and the
    // window's own close button do.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // itemChanged also fires when code sets an item, hence the test of FLoading. textEdited fires
    // for typing only, not for setText.
    auto changed = [this] {
        if (!FLoading) FChanged = true;
    };
    connect(FCode, &QLineEdit::textEdited, this, changed);
    connect(FAttributes, &QTableWidget::itemChanged, this, changed);
    connect(FMetabolites, &QTableWidget::itemChanged, this, changed);
    // The row is -1 when the list has no current item, for instance after it is cleared.
    connect(FSubstances, &QListWidget::currentRowChanged, this, [this](int aRow) {
        if (FLoading || aRow < 0) return;
        Show(FSubstances->item(aRow)->data(Qt::UserRole).toString());
    });

    // The list has to be filled before Show, which looks up the substance's row in it.
    FillSubstanceList();
    const QStringList guids = FLibrary.Data().SubstanceGUIDs();
    if (guids.contains(aGUID)) {
        Show(aGUID);
    } else if (!guids.isEmpty()) {
        Show(guids.first());
    } else {
        NewSubstance();
    }
}

void Editor::FillSubstanceList() {
    FLoading = true;
    FSubstances->clear();
    for (const QString& guid : FLibrary.Data().SubstanceGUIDs()) {
        auto* item = new QListWidgetItem(FLibrary.Data().Code(guid));
        // The GUID travels with the item, so a row is matched to its record whatever its code or
        // position.
        item->setData(Qt::UserRole, guid);
        FSubstances->addItem(item);
    }
    FLoading = false;
}

// The fields become read-only instead of disabled, so a locked record can still be scrolled and
// its code selected and copied.
void Editor::SetEditable(bool aEditable) {
    FCode->setReadOnly(!aEditable);
    FLockedNote->setVisible(!aEditable);
    const auto triggers =
        aEditable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers;
    FAttributes->setEditTriggers(triggers);
    FMetabolites->setEditTriggers(triggers);
    for (QPushButton* button : FEditButtons) button->setEnabled(aEditable);
}

// FLoading stays set through the whole fill. Without it the new items would count as edits, and
// setCurrentRow below would call Show again from inside itself.
void Editor::Show(const QString& aGUID) {
    FLoading = true;
    FCurrent = aGUID;
    Store& store = FLibrary.Data();
    FCode->setText(store.Code(aGUID));
    const QMap<QString, QString> attributes = store.Attributes(aGUID);
    FAttributes->setRowCount(0);
    // QMap iterates in key order, so the attributes appear sorted by name and not in the order
    // they were typed.
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const int row = FAttributes->rowCount();
        FAttributes->insertRow(row);
        SetRow(FAttributes, row, {it.key(), it.value()});
    }
    FMetabolites->setRowCount(0);
    for (const Relation& relation : store.AllMetabolites(aGUID)) {
        const int row = FMetabolites->rowCount();
        FMetabolites->insertRow(row);
        SetRow(FMetabolites, row,
               {store.Code(relation.Metabolite), QString::number(relation.Compartment),
                relation.Fraction});
    }
    for (int row = 0; row < FSubstances->count(); ++row) {
        if (FSubstances->item(row)->data(Qt::UserRole).toString() == aGUID)
            FSubstances->setCurrentRow(row);
    }
    SetEditable(!store.Locked(aGUID));
    FChanged = false;
    FLoading = false;
}

void Editor::NewSubstance() {
    FLoading = true;
    FCurrent.clear();
    FCode->clear();
    FAttributes->setRowCount(0);
    FMetabolites->setRowCount(0);
    FSubstances->clearSelection();
    SetEditable(true);
    FLoading = false;
    // This runs after FLoading is released and sets FChanged, so a new substance counts as unsaved
    // even before anything is typed. The table was just emptied, so the added row is row 0.
    AddAttributeRow();
    FAttributes->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Name")));
}

void Editor::AddAttributeRow() {
    FAttributes->insertRow(FAttributes->rowCount());
    // insertRow does not raise itemChanged, so the change is recorded by hand; removeRow below
    // needs the same.
    FChanged = true;
}

void Editor::AddMetaboliteRow() {
    FMetabolites->insertRow(FMetabolites->rowCount());
    FChanged = true;
}

void Editor::RemoveSelectedRow(QTableWidget* aTable) {
    // currentRow is -1 when no cell is current, and then nothing is removed.
    if (aTable->currentRow() < 0) return;
    aTable->removeRow(aTable->currentRow());
    FChanged = true;
}

// Works in two stages: all rows are read and checked first, and only then does the transaction
// open. A refused value therefore leaves the store untouched and the user's entries on screen.
bool Editor::Save() {
    Store& store = FLibrary.Data();
    const QString code = FCode->text().trimmed();
    try {
        if (code.isEmpty()) throw Error(QStringLiteral("A substance needs a code"));
        // Repeats the lock that the disabled button already enforces, because Save is public and
        // done() calls it directly.
        if (!FCurrent.isEmpty() && store.Locked(FCurrent))
            throw Error(QStringLiteral("A default substance cannot be changed"));
        QMap<QString, QString> attributes;
        for (int row = 0; row < FAttributes->rowCount(); ++row) {
            const QString name = CellText(FAttributes, row, 0);
            // A row without a name is skipped, so clearing a name and saving removes that
            // attribute. When a name occurs twice, the lower row's value replaces the upper one's.
            if (name.isEmpty()) continue;
            if (name.contains(QLatin1Char('=')))
                throw Error(QStringLiteral("An attribute name may not hold \"=\": %1").arg(name));
            // A name is a text of its own, commas and all.
            const QString value = CellText(FAttributes, row, 1);
            // A Name of "2,4-D" is kept as typed, while "12,5" under another attribute goes
            // through the number test.
            attributes.insert(name, name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0
                                        ? value
                                        : TypedValue(name, value));
        }
        // The GUID is fixed before the relations are read, since each one carries it as parent and
        // is compared with it. FCurrent is left alone until Show, so a failed first save still
        // counts as new.
        const QString guid = FCurrent.isEmpty()
                                 ? QUuid::createUuid().toString(QUuid::WithBraces).toUpper()
                                 : FCurrent;
        std::vector<Relation> relations;
        for (int row = 0; row < FMetabolites->rowCount(); ++row) {
            const QString metaboliteCode = CellText(FMetabolites, row, 0);
            if (metaboliteCode.isEmpty()) continue;
            // The metabolite is looked up by code and must already be in the store. A substance
            // cannot be its own metabolite.
            const QString metabolite = store.GUIDOfCode(metaboliteCode);
            const int compartment = CompartmentId(CellText(FMetabolites, row, 1));
            if (metabolite.isEmpty() || metabolite == guid)
                throw Error(QStringLiteral("Unknown metabolite %1").arg(metaboliteCode));
            if (compartment == 0)
                throw Error(QStringLiteral("Compartment of %1 must be 1 to 4").arg(metaboliteCode));
            relations.push_back(
                Relation{guid, metabolite, compartment,
                         TypedValue(QStringLiteral("FraPrtDau of %1").arg(metaboliteCode),
                                    CellText(FMetabolites, row, 2))});
        }
        store.Begin();
        try {
            store.PutSubstance(guid, code, false);
            // Attributes whose rows were removed or renamed are still stored and have to be
            // deleted explicitly. keys() returns a separate list, so removing while looping is
            // fine.
            for (const QString& name : store.Attributes(guid).keys()) {
                if (!attributes.contains(name)) store.RemoveAttribute(guid, name);
            }
            for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
                store.PutAttribute(guid, it.key(), it.value());
            // The stored relations are all dropped before the table's are written. If a
            // compartment was changed from 2 to 3, the old relation is removed under 2 and does
            // not remain beside the new one.
            for (const Relation& relation : store.AllMetabolites(guid))
                store.RemoveRelation(guid, relation.Metabolite, relation.Compartment);
            for (const Relation& relation : relations) store.PutRelation(relation);
            store.Commit();
        } catch (...) {
            // Undoes the partial write, then passes the error to the outer handler, which shows
            // it.
            store.Rollback();
            throw;
        }
        // The code may be new or changed, so the list is rebuilt first. Show then rereads the
        // stored record, makes it the current one and clears FChanged, so the next save updates it
        // instead of creating another.
        FillSubstanceList();
        Show(guid);
        return true;
    } catch (const std::exception& e) {
        // Shown as typed: the message holds the user's own texts.
        QMessageBox box(QMessageBox::Warning, windowTitle(), QString::fromUtf8(e.what()),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
}

// Returning without calling QDialog::done keeps the window open. That happens on Cancel, and on
// Yes when Save is refused, so the entries can be corrected; No closes and drops them.
void Editor::done(int aResult) {
    if (FCloseConfirmation && FChanged) {
        const auto answer =
            QMessageBox::question(this, windowTitle(), QStringLiteral("Save the changes?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) return;
        if (answer == QMessageBox::Yes && !Save()) return;
    }
    QDialog::done(aResult);
}

}  // namespace voxa
