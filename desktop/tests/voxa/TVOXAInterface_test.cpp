// The substance library binding, driven against the stand-in library: locating the file
// through the registry values, binding by name, lists that need a second, larger buffer,
// errors the library reports, and the refusals of the wrappers.

#include "TVOXAInterface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>

#include "ApplicationSettings.h"
#include "CommonVOXAConstants.h"
#include "SoramStartup.h"
#include "TVOXARegistry.h"
#include "support/ExceptionText.h"
#include "support/VoxaTestLibrary.h"

namespace {

// The build passes in three libraries: one that works, one without the function
// GetMetabolitesList, and one that answers with result sizes the binding must refuse or just
// accept.
const QString cStandIn = QStringLiteral(VOXA_STANDIN_LIBRARY);
const QString cWithoutFunction = QStringLiteral(VOXA_WITHOUT_FUNCTION_LIBRARY);
const QString cBadBuffers = QStringLiteral(VOXA_BAD_BUFFERS_LIBRARY);
const QString cDataDir = QStringLiteral(SORAM_DATA_DIR) + QLatin1Char('/');
const QString cPestox = QStringLiteral("{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A01}");
const QString cPestoxM1 = QStringLiteral("{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A02}");
const QString cPestoxM2 = QStringLiteral("{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A03}");

// Compared as a whole with the text shown, so the carriage returns count too.
const QString cWarning = QStringLiteral(
    "Cannot find the file voxa_dll.so, it has possibly been moved to another location.\r\r"
    "Please use the open dialog to locate this file yourself.");

// ASSERT_TRUE leaves only this helper, so the calling test goes on after a failure. The file is
// closed on return, and its text is therefore on disk before the library reads it.
void WriteFile(const QString& aPath, const QString& aText) {
    QFile file(aPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(aText.toUtf8());
}

// SetUp only registers the working library and creates nothing, so a test can name another library
// or spoil the data folder before it calls CreateSingleton. The destructor of home destroys both
// singletons, also when a test stops early.
class VoxaBinding : public ::testing::Test {
  protected:
    void SetUp() override { home.SetUserLibrary(cStandIn); }
    TVOXAInterface* Voxa() { return TVOXAInterface::GetSingleton(); }
    // The stand-in with the default substances imported.
    void CreateWithDefaults() {
        TVOXAInterface::CreateSingleton(QStringLiteral("."));
        ASSERT_TRUE(Voxa()->VOXADBConnected());
        // The imports return the number of rows taken. Substances go first because metabolite rows
        // refer to them.
        EXPECT_EQ(Voxa()->ImportSubstances(cDataDir + "Substances.csv", ",", ".", "\"", true, true),
                  3);
        EXPECT_EQ(Voxa()->ImportMetabolites(cDataDir + "Metabolites.csv", ",", ".", "\"", true), 6);
    }
    VoxaHome home;
};

TEST_F(VoxaBinding, ListsTheImportedSubstancesWithTheirInformation) {
    CreateWithDefaults();
    TVOXAList substances;
    // The first argument asks for an attached list of attributes for each GUID, reached through
    // Objects with the same index.
    Voxa()->GetSubstancesGUIDList(true, false, substances);
    ASSERT_EQ(substances.Texts(), (QStringList{cPestox, cPestoxM1, cPestoxM2}));
    const TVOXAList* pestox = substances.Objects(0);
    ASSERT_NE(pestox, nullptr);
    EXPECT_EQ(pestox->Values(QLatin1String(cVOXA_SubstanceGUID)), cPestox);
    // The attribute is found although the name is written in small letters.
    EXPECT_EQ(pestox->Values(QStringLiteral("substancecode")), QStringLiteral("Pestox"));
    // A value with blanks arrives whole because the library quotes it.
    EXPECT_EQ(pestox->Values(QLatin1String(cVOXA_Name)), QStringLiteral("Pestox (illustrative)"));
    // Values are compared as text, so their form counts: "300" would not equal "300.0".
    EXPECT_EQ(pestox->Values(QLatin1String(cVOXA_MolMass)), QStringLiteral("300.0"));
    EXPECT_EQ(pestox->Values(QLatin1String(cVOXA_PreVapRef)), QStringLiteral("1.0E-4"));
    EXPECT_EQ(substances.Objects(2)->Values(QLatin1String(cVOXA_SubstanceCode)),
              QStringLiteral("PestoxM2"));

    // Without objects: the GUIDs alone; a list that held attached lists is emptied first.
    Voxa()->GetSubstancesGUIDList(false, false, substances);
    EXPECT_EQ(substances.Count(), 3);
    // The same list object is used again, so a null here shows that the attached list of the first
    // call is gone.
    EXPECT_EQ(substances.Objects(0), nullptr);
}

TEST_F(VoxaBinding, MetabolitesPerCompartmentWithTheFractionFormed) {
    CreateWithDefaults();
    struct Case {
        QString parent;
        int compartment;
        QStringList metabolites;
        QString fraction;  // of the first metabolite
    };
    // Pestox has another fraction in soil than in water, which shows that the compartment selects
    // the value. The last two rows expect an empty list and no exception.
    const Case cases[] = {
        {cPestox, cVOXA_CompartmentIDSoil, {cPestoxM1}, "0.25"},
        {cPestox, cVOXA_CompartmentIDSurfaceWater, {cPestoxM1}, "0.3"},
        {cPestox, cVOXA_CompartmentIDRecirculationWater, {cPestoxM1}, "0.3"},
        {cPestoxM1, cVOXA_CompartmentIDSoil, {cPestoxM2}, "0.16"},
        {cPestoxM1, cVOXA_CompartmentIDSediment, {}, ""},
        {cPestoxM2, cVOXA_CompartmentIDSoil, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent.toStdString() + " " + std::to_string(c.compartment));
        TVOXAList metabolites;
        Voxa()->GetMetaboliteGUIDList(c.parent, c.compartment, true, true, metabolites);
        ASSERT_EQ(metabolites.Texts(), c.metabolites);
        // An empty list has no first entry whose attributes could be read.
        if (c.metabolites.isEmpty()) continue;
        // The attached list holds the fraction formed beside the metabolite's own substance
        // attributes.
        EXPECT_EQ(metabolites.Objects(0)->Values(QLatin1String(cVOXA_FraPrtDau)), c.fraction);
        EXPECT_EQ(metabolites.Objects(0)->Values(QLatin1String(cVOXA_SubstanceGUID)),
                  c.metabolites.first());
    }
}

TEST_F(VoxaBinding, AListLongerThanTheFirstBufferArrivesWhole) {
    TVOXAInterface::CreateSingleton(QStringLiteral("."));
    // 150 GUIDs of 38 characters and their delimiters: 5849 characters, more than 3901. One
    // substance with 80 attributes: an information list above 1501 characters.
    QString csv = QStringLiteral("SubstanceGUID;SubstanceCode;Name");
    // Names and values alone take 10 x (10 + 9) + 70 x (11 + 9) = 1590 characters, so the
    // information list passes 1501 even without its delimiters.
    for (int a = 0; a < 80; ++a) csv += QStringLiteral(";Attribute%1").arg(a);
    csv += QStringLiteral("\n");
    QStringList expected;
    for (int i = 0; i < 150; ++i) {
        // The number is padded to 12 digits, so 7 becomes 000000000007. That keeps each GUID at 38
        // characters and makes the order by text the same as the order by number.
        const QString guid =
            QStringLiteral("{00000000-0000-0000-0000-%1}").arg(i, 12, 10, QLatin1Char('0'));
        expected.append(guid);
        csv += QStringLiteral("%1;S%2;'Substance %2'").arg(guid).arg(i);
        // Written with a decimal comma, which the import below is told to expect.
        for (int a = 0; a < 80; ++a) csv += QStringLiteral(";%1,5").arg(1000000 + a);
        csv += QStringLiteral("\n");
    }
    WriteFile(home.Path() + "/many.csv", csv);
    EXPECT_EQ(Voxa()->ImportSubstances(home.Path() + "/many.csv", ";", ",", "'", false, false),
              150);
    TVOXAList substances;
    Voxa()->GetSubstancesGUIDList(false, false, substances);
    // Comparing all 150 GUIDs would reveal a cut at the end of the first buffer as well as a lost
    // or doubled entry at the seam.
    EXPECT_EQ(substances.Texts(), expected);

    TVOXAList info;
    Voxa()->GetSubstanceInfoListByGUID(expected.last(), false, info);
    EXPECT_EQ(info.Values(QStringLiteral("Name")), QStringLiteral("Substance 149"));
    // The comma of the file comes back as a point: "1000000,5" is read as "1000000.5".
    EXPECT_EQ(info.Values(QStringLiteral("Attribute0")), QStringLiteral("1000000.5"));
    EXPECT_EQ(info.Values(QStringLiteral("Attribute79")), QStringLiteral("1000079.5"));
}

TEST_F(VoxaBinding, AnErrorOfTheLibraryReachesTheCallerOnce) {
    CreateWithDefaults();
    WriteFile(home.Path() + "/bad.csv",
              "ParentCode,MetaboliteCode,Compartment,FraPrtDau\nPestox,Unknown,SOIL,0.1\n");
    EXPECT_EQ(MessageOf([&] {
                  Voxa()->ImportMetabolites(home.Path() + "/bad.csv", ",", ".", "\"", true);
              }),
              QStringLiteral("EVOXAException: ") + home.Path() +
                  "/bad.csv: line 2 names an unknown substance or compartment");
    // Reported once: the next call finds no error.
    EXPECT_EQ(MessageOf([&] { Voxa()->TestForException(); }), QStringLiteral("<no exception>"));
    // Raised a second time to check the exact type, because MessageOf catches the base class
    // Exception and would accept another kind.
    try {
        Voxa()->ImportMetabolites(home.Path() + "/bad.csv", ",", ".", "\"", true);
        FAIL() << "no exception";
    } catch (const EVOXAException&) {
    }
}

TEST_F(VoxaBinding, AFailedStartOfTheLibraryIsRaisedAndTheSingletonStays) {
    // The library's database folder cannot be made: a file stands where it would be.
    WriteFile(home.Path() + "/data", "not a folder");
    const QString message = MessageOf([] { TVOXAInterface::CreateSingleton(QStringLiteral(".")); });
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("EVOXAException: Cannot open the substance "
                                          "database ")))
        << message.toStdString();
    // The call itself shows that the object is still there: without it GetSingleton would raise.
    // It stays usable enough to report that no database is connected.
    EXPECT_FALSE(Voxa()->VOXADBConnected());
    EXPECT_TRUE(TVOXARegistry::Created());
}

TEST_F(VoxaBinding, AMissingFunctionIsNamedAndNothingStaysCreated) {
    // Replaces the value written by SetUp before the singleton is made.
    home.SetUserLibrary(cWithoutFunction);
    EXPECT_EQ(MessageOf([] { TVOXAInterface::CreateSingleton(QStringLiteral(".")); }),
              QStringLiteral("TVOXAInterface.Create : Failure locating the addres of procedure / "
                             "function GetMetabolitesList"));
    // Unlike a failed start of the library, a failed binding leaves no object, and the registry
    // object made on the way is gone too.
    EXPECT_EQ(MessageOf([] { TVOXAInterface::GetSingleton(); }),
              QStringLiteral("TVOXAInterface.GetSingleton : Error, object not created, use "
                             "TVOXAInterface.CreateSingleton."));
    EXPECT_FALSE(TVOXARegistry::Created());
}

TEST_F(VoxaBinding, AFileThatIsNoLibraryFailsTheCreation) {
    // The file exists, so the path is found and the failure comes from loading it.
    WriteFile(home.Path() + "/voxa_dll.so", "not a library");
    home.SetUserLibrary(home.Path() + "/voxa_dll.so");
    const QString message = MessageOf([] { TVOXAInterface::CreateSingleton(QStringLiteral(".")); });
    // What the system's loader adds after the path is not compared.
    EXPECT_TRUE(message.startsWith(QStringLiteral("TVOXAInterface.Create : Error loading the VOXA "
                                                  "dll ") +
                                   home.Path()))
        << message.toStdString();
    EXPECT_FALSE(TVOXARegistry::Created());
}

TEST_F(VoxaBinding, TheWorkingFolderIsRestoredAfterTheStart) {
    // The working folder belongs to the whole process, so a change left behind would reach the
    // later tests too.
    const QString before = QDir::currentPath();
    TVOXAInterface::CreateSingleton(QStringLiteral("."));
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(VoxaBinding, SingletonMisuseIsRefusedWithClassAndMethod) {
    TVOXAInterface::CreateSingleton(QStringLiteral("."));
    EXPECT_EQ(MessageOf([] { TVOXAInterface::CreateSingleton(QStringLiteral(".")); }),
              QStringLiteral("TVOXAInterface.CreateSingleton : Error, object already created, use "
                             "TVOXAInterface.GetSingleton."));
    // The constructor can be reached from outside but raises when it was not called by
    // CreateSingleton, so this new leaves no object behind.
    EXPECT_EQ(MessageOf([] { (void)new TVOXAInterface(QStringLiteral(".")); }),
              QStringLiteral("TVOXAInterface.Create : Error, do not use TVOXAInterface.Create, use "
                             "TVOXAInterface.CreateSingleton."));
    // The object must survive the refused Free, since DestroySingleton below still has to end it
    // properly.
    EXPECT_EQ(MessageOf([&] { Voxa()->Free(); }),
              QStringLiteral("TVOXAInterface.Destroy : Error, do not use TVOXAInterface.Destroy, "
                             "this would destroy the singleton object, use "
                             "TVOXAInterface.DestroySingleton !"));
    TVOXAInterface::DestroySingleton();
    // Destroying the interface also ends the registry singleton that came with it.
    EXPECT_FALSE(TVOXARegistry::Created());
    TVOXAInterface::DestroySingleton();  // a second time does nothing
}

TEST_F(VoxaBinding, WrappersRefuseBlankArgumentsBeforeCallingTheLibrary) {
    TVOXAInterface::CreateSingleton(QStringLiteral("."));
    TVOXAInterface* voxa = Voxa();
    TVOXAList list;
    // A path that is not blank but names no file, for the last case: it passes the check for blank
    // text and is stopped by the check that the file exists.
    const QString missing = home.Path() + "/missing.csv";
    // Each pair holds a call and the full message it must raise. A single blank is refused like an
    // empty text, and for two GUIDs the message tells which one was empty.
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { voxa->GetSubstanceInfoListByGUID(" ", false, list); },
         "TVOXAInterface.GetSubstanceInfoListByGUID : Error, empty substance guid"},
        {[&] { voxa->GetSubstanceChecksumByGUID(""); },
         "TVOXAInterface.GetSubstanceChecksumByGUID : Error, empty substance guid"},
        {[&] { voxa->GetMetaboliteGUIDList("", 1, false, false, list); },
         "TVOXAInterface.GetMetaboliteGUIDList : Error, empty substance guid"},
        {[&] { voxa->ShowSubstanceErrorMessages(" "); },
         "TVOXAInterface.ShowSubstanceErrorMessages : Error, empty substance guid"},
        {[&] { voxa->GetMetaboliteInfoListByGUID(" ", cPestoxM1, 1, false, list); },
         "TVOXAInterface.GetMetaboliteInfoListByGUID : Error, empty parent guid"},
        {[&] { voxa->GetMetaboliteInfoListByGUID(cPestox, "", 1, false, list); },
         "TVOXAInterface.GetMetaboliteInfoListByGUID : Error, empty metabolite guid"},
        {[&] { voxa->ImportSubstances(" ", ",", ".", "\"", true, true); },
         "TVOXAInterface.ImportSubstances : Error, empty filepath"},
        {[&] { voxa->ImportMetabolites(missing, ",", ".", "\"", true); },
         "TVOXAInterface.ImportMetabolites : File \"" + missing + "\" does not exist."},
    };
    for (const auto& [call, expected] : cases) EXPECT_EQ(MessageOf(call), expected);
}

TEST_F(VoxaBinding, ChecksumFollowsTheSubstanceData) {
    CreateWithDefaults();
    const QString pestox = Voxa()->GetSubstanceChecksumByGUID(cPestox);
    EXPECT_EQ(pestox.size(), 40);  // a SHA-1 in hex
    EXPECT_NE(pestox, Voxa()->GetSubstanceChecksumByGUID(cPestoxM1));
    // An unknown GUID gives an empty text and no exception, so a caller can tell a vanished
    // substance by it.
    EXPECT_EQ(Voxa()->GetSubstanceChecksumByGUID(QStringLiteral("{unknown}")), QString());
    // A changed value of a metabolite changes the parent's fingerprint too.
    WriteFile(home.Path() + "/m2.csv",
              "SubstanceGUID,SubstanceCode,MolMass\n" + cPestoxM2 + ",PestoxM2,121.0\n");
    // The row carries the GUID of PestoxM2 and so changes that substance. In soil Pestox forms
    // PestoxM1, which forms PestoxM2, so the change reaches the checksum from two steps down.
    Voxa()->ImportSubstances(home.Path() + "/m2.csv", ",", ".", "\"", true, true);
    EXPECT_NE(Voxa()->GetSubstanceChecksumByGUID(cPestox), pestox);
}

TEST_F(VoxaBinding, CompletenessFollowsTheModelsOfTheSession) {
    CreateWithDefaults();
    // Few columns and no GUID: the substance still gets an entry of its own, listed after the
    // three defaults, and lacks data the model needs.
    WriteFile(home.Path() + "/thin.csv", "SubstanceCode,Name,MolMass\nThin,Thin,100\n");
    Voxa()->ImportSubstances(home.Path() + "/thin.csv", ",", ".", "\"", true, true);
    EXPECT_TRUE(Voxa()->SetModelVersions(QStringLiteral("MODEL=LIMNEX/SHELL=SORAM;1")));
    // A model the library does not know is refused with false and not with an exception.
    EXPECT_FALSE(Voxa()->SetModelVersions(QStringLiteral("MODEL=UNKNOWN/SHELL=SORAM;1")));
    EXPECT_TRUE(Voxa()->SetCompartments(QStringLiteral("4;2;3")));
    // The names of the two marks and the text for "true" are asked from the library, so the test
    // does not fix them itself.
    const QString incomplete = Voxa()->IncompleteAttributeName();
    const QString incompleteMetabs = Voxa()->IncompleteMetabsAttributeName();
    const QString yes = Voxa()->BooleanTrue();
    EXPECT_EQ(yes, QStringLiteral("True"));
    TVOXAList substances;
    // The second argument limits the attached lists to the required attributes.
    Voxa()->GetSubstancesGUIDList(true, true, substances);
    ASSERT_EQ(substances.Count(), 4);
    // A mark that is absent passes here as well as one with another value; only the library's text
    // for "true" would fail.
    EXPECT_NE(substances.Objects(0)->Values(incomplete), yes);  // Pestox
    EXPECT_NE(substances.Objects(0)->Values(incompleteMetabs), yes);
    EXPECT_EQ(substances.Objects(3)->Values(incomplete), yes);  // Thin
    EXPECT_EQ(substances.Objects(3)->Values(QStringLiteral("Name")), QStringLiteral("Thin"));
    // Only the required attributes: no model attribute among them.
    EXPECT_EQ(substances.Objects(0)->Values(QLatin1String(cVOXA_MolMass)), QString());
}

TEST_F(VoxaBinding, AResultThatStillDoesNotFitIsAProgrammingError) {
    home.SetUserLibrary(cBadBuffers);
    TVOXAInterface::CreateSingleton(QStringLiteral("."));
    TVOXAList list;
    // Asked for 3911 after 3901, then still too small.
    const QString tooSmall = MessageOf([&] { Voxa()->GetSubstancesGUIDList(false, false, list); });
    EXPECT_TRUE(tooSmall.startsWith(
        QStringLiteral("Substance library result does not fit 3911 characters")))
        << tooSmall.toStdString();
    // A size that does not grow is no size to retry with.
    const QString shrunk =
        MessageOf([&] { Voxa()->GetSubstanceChecksumByGUID(QStringLiteral("{X}")); });
    EXPECT_TRUE(shrunk.startsWith(
        QStringLiteral("Substance library asked for a result buffer of 5 characters")))
        << shrunk.toStdString();
    // Nor is the size it was given.
    const QString same =
        MessageOf([&] { Voxa()->GetSubstanceInfoListByGUID(QStringLiteral("{X}"), false, list); });
    EXPECT_TRUE(same.startsWith(
        QStringLiteral("Substance library asked for a result buffer of 1501 characters")))
        << same.toStdString();
}

TEST_F(VoxaBinding, AResultOfUpTo64MiBIsGranted) {
    home.SetUserLibrary(cBadBuffers);
    TVOXAInterface::CreateSingleton(QStringLiteral("."));
    // 64 x 1024 x 1024 = 67108864 characters are granted, 67108865 are not.
    EXPECT_EQ(Voxa()->IncompleteAttributeName(), QStringLiteral("Big"));
    const QString tooLarge = MessageOf([&] { Voxa()->IncompleteMetabsAttributeName(); });
    EXPECT_TRUE(tooLarge.startsWith(
        QStringLiteral("Substance library asked for a result buffer of 67108865 characters")))
        << tooLarge.toStdString();
}

TEST_F(VoxaBinding, TheDefaultSubstancesAreImportedFromTheProgramFolder) {
    TVOXAInterface::CreateSingleton(QStringLiteral("."));
    // The program folder is where LoadDefaultSubstances looks for Substances.csv and
    // Metabolites.csv.
    TApplicationSettings::SetProgramFolder(cDataDir);
    LoadDefaultSubstances();
    TVOXAList list;
    Voxa()->GetSubstancesGUIDList(false, false, list);
    EXPECT_EQ(list.Texts(), (QStringList{cPestox, cPestoxM1, cPestoxM2}));
    Voxa()->GetMetaboliteGUIDList(cPestoxM1, cVOXA_CompartmentIDSoil, false, false, list);
    // The list of metabolites shows that the second file was imported too.
    EXPECT_EQ(list.Texts(), QStringList{cPestoxM2});
    EXPECT_TRUE(home.shown.isEmpty());
    // Without the files the start goes on after the box.
    TApplicationSettings::SetProgramFolder(home.Path());
    LoadDefaultSubstances();
    // The folder is static state of TApplicationSettings and would otherwise stay set for later
    // tests.
    TApplicationSettings::SetProgramFolder(QString());
    // The exception of the import ends up as the text of one box; no second box follows for the
    // metabolites.
    EXPECT_EQ(home.shown, QStringList{"Unable to load default substances TVOXAInterface."
                                      "ImportSubstances : File \"" +
                                      home.Path() + "/Substances.csv\" does not exist.\""});
}

// Finds a widget by type and by its place in the order findChildren gives, at any depth. Returns
// null when there are too few, so a caller must check before using it.
template <class T>
T* Child(QWidget* aParent, int aIndex = 0) {
    const QList<T*> children = aParent->findChildren<T*>();
    return aIndex < children.size() ? children[aIndex] : nullptr;
}

// Looks for the exact label and returns the first button that has it, or null.
QPushButton* Button(QWidget* aParent, const QString& aText) {
    for (QPushButton* button : aParent->findChildren<QPushButton*>()) {
        if (button->text() == aText) return button;
    }
    return nullptr;
}

void SetCell(QTableWidget* aTable, int aRow, int aColumn, const QString& aText) {
    // The table owns the item and deletes the one that was in the cell before.
    aTable->setItem(aRow, aColumn, new QTableWidgetItem(aText));
}

TEST_F(VoxaBinding, TheLibrarysWindowAddsASubstanceWithAnAttributeAndAMetabolite) {
    CreateWithDefaults();
    bool defaultReadOnly = false;
    // The steps below run inside a callback, where a failed ASSERT could not end the test. They
    // leave a text here, which is checked after the window has closed.
    QString problem;
    QStringList refusals;
    // OpenUI does not return until its window is closed, so the steps must be queued beforehand;
    // they then run in the window's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* editor = QApplication::activeModalWidget();
        if (!editor) {
            problem = "no window";
            return;
        }
        auto* code = Child<QLineEdit>(editor);
        // The two tables are told apart by order alone: attributes first, metabolites second.
        auto* attributes = Child<QTableWidget>(editor, 0);
        auto* metabolites = Child<QTableWidget>(editor, 1);
        if (!code || !attributes || !metabolites || !Button(editor, "New substance")) {
            problem = "widgets missing";
            // Without this the window would stay open and OpenUI would not return.
            editor->close();
            return;
        }
        // Read before the click on "New substance", while the window still shows Pestox, a default
        // substance that may not be edited.
        defaultReadOnly = code->isReadOnly();
        Button(editor, "New substance")->click();
        code->setText("Fresh");
        SetCell(attributes, 0, 1, "Fresh one");  // the row of "Name"
        Button(editor, "Add attribute")->click();
        SetCell(attributes, 1, 0, "MolMass");
        SetCell(attributes, 1, 1, "250,5");
        Button(editor, "Add metabolite")->click();
        SetCell(metabolites, 0, 0, "PestoxM2");
        // The compartment number; the new metabolite is later looked up under
        // cVOXA_CompartmentIDRecirculationWater.
        SetCell(metabolites, 0, 1, "4");
        SetCell(metabolites, 0, 2, "0,5");
        // A decimal comma is refused in words, the molar mass's first, then the fraction's;
        // nothing is saved meanwhile.
        for (const char* fix : {"250.5", "0.5"}) {
            // Queued before the click, because the refusal box is modal and keeps click() from
            // returning until it is accepted.
            QTimer::singleShot(0, [&refusals] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                // Marks a box that could read the typed text as markup, which would then show up
                // in the comparison below.
                refusals << box->text() + (box->textFormat() == Qt::PlainText ? "" : " (markup)");
                box->accept();
            });
            Button(editor, "Save")->click();
            // The first round meets the refusal of "250,5" and corrects it; only then does the
            // second Save get as far as "0,5" and its refusal.
            if (QLatin1String(fix) == QLatin1String("250.5"))
                SetCell(attributes, 1, 1, QLatin1String(fix));
            else
                SetCell(metabolites, 0, 2, QLatin1String(fix));
        }
        // The third Save has both numbers corrected and must go through without a box.
        Button(editor, "Save")->click();
        editor->close();
    });
    Voxa()->OpenUI(cPestox, false);
    ASSERT_EQ(problem, QString());
    // Exactly two refusals in this order; a box that did not appear would leave an entry out.
    EXPECT_EQ(refusals,
              (QStringList{"MolMass: \"250,5\" is not a number (the decimal separator is a "
                           "point, as in 1.5).",
                           "FraPrtDau of PestoxM2: \"0,5\" is not a number (the decimal "
                           "separator is a point, as in 1.5)."}));
    EXPECT_TRUE(defaultReadOnly);
    TVOXAList substances;
    Voxa()->GetSubstancesGUIDList(true, false, substances);
    // Three defaults and one new substance: the two refused attempts left nothing behind.
    ASSERT_EQ(substances.Count(), 4);
    const TVOXAList* fresh = substances.Objects(3);
    EXPECT_EQ(fresh->Values("SubstanceCode"), QStringLiteral("Fresh"));
    EXPECT_EQ(fresh->Values("Name"), QStringLiteral("Fresh one"));
    EXPECT_EQ(fresh->Values("MolMass"), QStringLiteral("250.5"));
    TVOXAList metabolites;
    // The GUID of the new substance is taken from the list, since the test never set one.
    Voxa()->GetMetaboliteGUIDList(substances.Strings(3), cVOXA_CompartmentIDRecirculationWater,
                                  true, false, metabolites);
    ASSERT_EQ(metabolites.Texts(), QStringList{cPestoxM2});
    EXPECT_EQ(metabolites.Objects(0)->Values("FraPrtDau"), QStringLiteral("0.5"));
}

// The stand-in's temperature conversion (never called by the program): a vapour pressure
// of 100 Pa at 20 C with 95 kJ/mol, at 30 C: 100 * exp(95000 / 8.314 * (1/293.15 - 1/303.15)).
TEST(VoxaStandIn, VanTHoffTemperatureConversion) {
    // Loads the library directly and not through TVOXAInterface, so neither a registry value nor a
    // singleton is needed.
    QLibrary library(cStandIn);
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    const auto convert =
        reinterpret_cast<TVOXAVanTHoffTempConversion>(library.resolve("VanTHoffTempConversion"));
    ASSERT_NE(convert, nullptr);
    EXPECT_NEAR(convert(100.0, 20.0, 30.0, 95.0), 361.74825850609113, 1e-9);
    // The way back uses the reciprocal factor: 100 / 3.6175 is about 27.64.
    EXPECT_NEAR(convert(100.0, 30.0, 20.0, 95.0), 100.0 * 100.0 / 361.74825850609113, 1e-9);
    // Equal temperatures make the exponent 0 and the factor 1, so the value must come back
    // unchanged.
    EXPECT_DOUBLE_EQ(convert(7.5, 20.0, 20.0, 95.0), 7.5);
    library.unload();
}

TEST(VoxaVersion, AnswersWithoutTheInterfaceAndFreesTheTemporaryRegistry) {
    VoxaHome home;
    home.SetUserLibrary(cStandIn);
    EXPECT_EQ(TVOXAInterface::Version(), QStringLiteral("1.0 stand-in"));
    // The registry object needed to find the file exists only during the call.
    EXPECT_FALSE(TVOXARegistry::Created());
    // No file has this name, and home.chosen is empty, so the registry and the user both give no
    // path.
    home.SetUserLibrary(cWithoutFunction + QStringLiteral(".moved"));
    EXPECT_EQ(MessageOf([] { TVOXAInterface::Version(); }),
              QStringLiteral("TVOXAInterface.Version : Error locating the VOXA dll path"));
}

// Where the library file is found: the registry values, and the user when they name no
// existing file.
TEST(VoxaLocate, RegistryValuesAndTheUsersChoice) {
    // One start situation and what must hold afterwards. userValueAfter is kept apart from
    // userAfter because a value may exist and be empty.
    struct Case {
        const char* name;
        QString machine;  // "" = no value
        QString user;
        QString chosen;
        QString expected;
        bool asked;
        bool userValueAfter;
        QString userAfter;
    };
    const QString moved = QStringLiteral("/nonexistent/voxa_dll.so");
    // A machine-wide file that exists wins and the per-user value is deleted; otherwise the user's
    // file counts if it exists; otherwise the user is asked and the answer is written as the
    // per-user value. A cancelled question also writes its empty answer, so in the last row the
    // value exists with no text.
    const Case cases[] = {
        {"machine wins, per-user value deleted", cStandIn, cWithoutFunction, "", cStandIn, false,
         false, ""},
        {"only the user's value", "", cStandIn, "", cStandIn, false, true, cStandIn},
        {"user's file moved: ask and keep the answer", "", moved, cWithoutFunction,
         cWithoutFunction, true, true, cWithoutFunction},
        {"machine file moved, user's value used", moved, cStandIn, "", cStandIn, false, true,
         cStandIn},
        {"only the machine value", cStandIn, "", "", cStandIn, false, false, ""},
        {"machine file moved, no user value: ask", moved, "", cStandIn, cStandIn, true, true,
         cStandIn},
        {"nothing registered, cancelled: empty kept", "", "", "", "", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each case, so that no registry value or recorded box carries over from
        // the one before.
        VoxaHome home;
        if (!c.machine.isEmpty()) home.SetMachineLibrary(c.machine);
        if (!c.user.isEmpty()) home.SetUserLibrary(c.user);
        home.chosen = c.chosen;
        // GetDLLPath reads through this singleton, which is made here by hand because no interface
        // is created.
        TVOXARegistry::CreateSingleton(QLatin1String(cRegKey));
        EXPECT_EQ(TVOXAInterface::GetDLLPath(), c.expected);
        // The question comes as one warning box followed by one file dialog, or neither of them
        // appears.
        EXPECT_EQ(home.shown, c.asked ? QStringList{cWarning} : QStringList());
        EXPECT_EQ(home.filters, c.asked ? QStringList{QStringLiteral(
                                              "Library files (*.so);;DLL files (*.dll *.DLL);;"
                                              "All files (*)")}
                                        : QStringList());
        EXPECT_EQ(home.UserValueExists(), c.userValueAfter);
        EXPECT_EQ(home.UserValue(), c.userAfter);
        TVOXARegistry::DestroySingleton();
    }
}

// The installation's registration (scripts/run.sh): afterwards the program finds the
// library without asking; a library the user chose before is kept.
TEST(VoxaLocate, TheInstallationRegistersTheStandInForItsUser) {
    // The program must replace a value that names no file but leave alone one whose file exists,
    // even if it is another library.
    const struct {
        const char* name;
        QString before;  // the user's value before, "" = none
        QString after;
    } cases[] = {
        {"nothing registered", "", cStandIn},
        {"the registered file is gone", "/nonexistent/voxa_dll.so", cStandIn},
        {"the user's own choice is kept", cWithoutFunction, cWithoutFunction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoxaHome home;
        if (!c.before.isEmpty()) home.SetUserLibrary(c.before);
        QProcess install;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The same folder that VoxaHome gives QSettings for the user's values, so what the other
        // process writes is found by this one.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path() + "/user");
        install.setProcessEnvironment(environment);
        install.start(QStringLiteral(VOXA_REGISTER_PROGRAM), {cStandIn});
        // Also false when the program could not be started at all.
        ASSERT_TRUE(install.waitForFinished(30000));
        EXPECT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
        TVOXARegistry::CreateSingleton(QLatin1String(cRegKey));
        EXPECT_EQ(TVOXAInterface::GetDLLPath(), c.after);
        TVOXARegistry::DestroySingleton();
        // The library was found without a question to the user.
        EXPECT_TRUE(home.shown.isEmpty());
    }
}

TEST(VoxaLocate, ACancelledChoiceFailsTheCreationAndAsksAgainNextTime) {
    VoxaHome home;
    // home.chosen is still empty, which stands for a cancelled dialog.
    EXPECT_EQ(MessageOf([] { TVOXAInterface::CreateSingleton(QStringLiteral(".")); }),
              QStringLiteral("TVOXAInterface.Create : Error locating the VOXA dll path"));
    // The empty answer was written, but it names no file, so the next creation has to ask again.
    EXPECT_TRUE(home.UserValueExists());
    EXPECT_FALSE(TVOXARegistry::Created());
    home.chosen = cStandIn;
    TVOXAInterface::CreateSingleton(QStringLiteral("."));
    // One warning for each of the two creations.
    EXPECT_EQ(home.shown.size(), 2);
    EXPECT_EQ(home.UserValue(), cStandIn);
}

TEST(VoxaRegistry, ValuesOfBothHivesAndTheirRefusals) {
    VoxaHome home;
    home.SetMachineLibrary(QStringLiteral("/opt/voxa_dll.so"));
    TVOXARegistry::CreateSingleton(QLatin1String(cRegKey));
    TVOXARegistry* registry = TVOXARegistry::GetSingleton();
    // With true as second argument an absent value raises, as for "other" below; with false the
    // answer is simply false.
    EXPECT_TRUE(registry->HKLMVarExists(QStringLiteral("voxa_dll"), true));
    EXPECT_EQ(registry->HKLMGetStr(QStringLiteral("voxa_dll")), QStringLiteral("/opt/voxa_dll.so"));
    EXPECT_FALSE(registry->HKCUVarExists(QStringLiteral("voxa_dll"), false));
    // Reading an absent value raises and does not give an empty text, so a caller has to check for
    // the value first.
    EXPECT_EQ(
        MessageOf([&] { registry->HKCUGetStr(QStringLiteral("voxa_dll")); }),
        QStringLiteral("Key\\Variable: HKEY_CURRENT_USER\\SOFTWARE\\Modelvale\\VOXA\\voxa_dll "
                       "not found"));
    EXPECT_EQ(MessageOf([&] { registry->HKLMVarExists(QStringLiteral("other"), true); }),
              QStringLiteral("Key\\Variable: HKEY_LOCAL_MACHINE\\SOFTWARE\\Modelvale\\VOXA\\other "
                             "not found"));
    // Written, read back and deleted in the user's hive only; the machine-wide value is not
    // touched.
    registry->HKCUSetStr(QStringLiteral("voxa_dll"), QStringLiteral("/home/voxa_dll.so"));
    EXPECT_EQ(registry->HKCUGetStr(QStringLiteral("voxa_dll")),
              QStringLiteral("/home/voxa_dll.so"));
    registry->HKCUDelVar(QStringLiteral("voxa_dll"));
    EXPECT_FALSE(registry->HKCUVarExists(QStringLiteral("voxa_dll"), false));
    // A blank name is refused even where an absent value would only give false.
    EXPECT_TRUE(MessageOf([&] {
                    registry->HKCUVarExists(QStringLiteral(" "), false);
                }).startsWith(QStringLiteral("Empty variable name")));
    TVOXARegistry::DestroySingleton();
}

}  // namespace
