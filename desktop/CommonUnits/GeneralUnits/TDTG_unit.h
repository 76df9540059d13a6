#pragma once
// The crop classification: cultivation groups, crop groups, crop subgroups and crops, read
// once from the four DTG_ tables into a tree. A crop is named by its crop code, the ids of
// its path joined by "." (3.1.2.5).

#include <QString>
#include <memory>
#include <vector>

class TQORDatabase;
class TDTGObject;

using TDTGList = std::vector<std::unique_ptr<TDTGObject>>;

class TDTGObject {
  public:
    TDTGObject(int aTeeltGroepID, const QString& aCaption, bool aAvailable,
               const QString& aCultivationType);
    virtual ~TDTGObject() = default;
    TDTGObject(const TDTGObject&) = delete;
    TDTGObject& operator=(const TDTGObject&) = delete;

    int TeeltGroepID() const { return FTeeltGroepID; }
    const QString& Caption() const { return FCaption; }
    bool Available() const { return FAvailable; }
    // The cultivation types the node is valid for, as digits ("12").
    const QString& CultivationType() const { return FCultivationType; }
    QString CropCode() const { return getCropCode(); }
    int ID() const { return getID(); }
    bool HasChildren() const { return !FItemsList.empty(); }
    const TDTGList& ItemsList() const { return FItemsList; }
    TDTGObject* AddItem(std::unique_ptr<TDTGObject> aItem);
    // The first child whose id is aID, or null.
    TDTGObject* GetItemByID(int aID) const;

    virtual QString getCropCode() const;
    virtual int getID() const;

  private:
    int FTeeltGroepID;
    QString FCaption;
    bool FAvailable;
    QString FCultivationType;
    TDTGList FItemsList;
};

class TTeeltGroep : public TDTGObject {
  public:
    using TDTGObject::TDTGObject;
};

class TGewasGroep : public TTeeltGroep {
  public:
    TGewasGroep(int aTeeltGroepID, int aGewasGroepID, const QString& aCaption, bool aAvailable,
                const QString& aCultivationType);
    int GewasGroepID() const { return FGewasGroepID; }
    QString getCropCode() const override;
    int getID() const override { return FGewasGroepID; }

  private:
    int FGewasGroepID;
};

class TSubgewasGroep : public TGewasGroep {
  public:
    TSubgewasGroep(int aTeeltGroepID, int aGewasGroepID, int aSubgewasGroepID,
                   const QString& aCaption, bool aAvailable, const QString& aCultivationType);
    int SubgewasGroepID() const { return FSubgewasGroepID; }
    QString getCropCode() const override;
    int getID() const override { return FSubgewasGroepID; }

  private:
    int FSubgewasGroepID;
};

class TGewas : public TSubgewasGroep {
  public:
    TGewas(int aTeeltGroepID, int aGewasGroepID, int aSubgewasGroepID, int aGewasID,
           const QString& aCaption, bool aAvailable, const QString& aCultivationType);
    int GewasID() const { return FGewasID; }
    QString getCropCode() const override;
    int getID() const override { return FGewasID; }

  private:
    int FGewasID;
};

// The cultivation groups read at start-up; null before CreateDTG_List and after
// RemoveDTG_List.
const TDTGList* DTG_List();
// Reads the four tables through the program's connection (or aDatabase) into DTG_List,
// replacing a list read before; a database error propagates. Answers true.
bool CreateDTG_List(TQORDatabase* aDatabase = nullptr);
// Frees the tree; nothing happens without one.
void RemoveDTG_List();

// The deepest object along the crop code's path (at most four levels): null without the
// list, for a code without "." or an unknown cultivation group; it stops at the first id
// without a matching child. An id that is not an integer raises EConvertError.
TDTGObject* GetDTGObject(const QString& aCropCode);
// The object's caption, followed by " Error: wrong cultivation type" when aCultType (3
// counted as 2) is not among its cultivation types; empty for an unknown code.
QString GetDTGCaption(const QString& aCropCode, int aCultType);
// "<crop code>. <caption>".
QString GetNodeCaption(const TDTGObject* aObject);
// aCultType (3 counted as 2) is among the object's cultivation types.
bool CultivationTypeOK(const TDTGObject* aObject, int aCultType);
