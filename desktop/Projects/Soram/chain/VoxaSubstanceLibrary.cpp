/*
 * Answers the model chain's questions about substances by passing each one to the TVOXAInterface
 * singleton. The two list queries fill a local TVOXAList and turn it into Qt lists before it goes
 * out of scope. The class keeps no state, so each call asks the binding again.
 */
#include "VoxaSubstanceLibrary.h"

#include "TVOXAInterface.h"

QStringList TVoxaSubstanceLibrary::SubstanceInfo(const QString& aSubstanceGUID) {
    TVOXAList info;
    TVOXAInterface::GetSingleton()->GetSubstanceInfoListByGUID(aSubstanceGUID, false, info);
    return info.Texts();
}

QList<TMetabolite> TVoxaSubstanceLibrary::Metabolites(const QString& aSubstanceGUID,
                                                      int aCompartmentID) {
    TVOXAList list;
    TVOXAInterface::GetSingleton()->GetMetaboliteGUIDList(aSubstanceGUID, aCompartmentID, true,
                                                          false, list);
    QList<TMetabolite> metabolites;
    for (int i = 0; i < list.Count(); ++i) {
        const TVOXAList* info = list.Objects(i);
        // A metabolite without an info list is still returned, with empty info, so its GUID is not
        // lost to the caller.
        metabolites.append({list.Strings(i), info ? info->Texts() : QStringList()});
    }
    return metabolites;
}

QString TVoxaSubstanceLibrary::IncompleteAttributeName() {
    return TVOXAInterface::GetSingleton()->IncompleteAttributeName();
}

QString TVoxaSubstanceLibrary::IncompleteMetabsAttributeName() {
    return TVOXAInterface::GetSingleton()->IncompleteMetabsAttributeName();
}

QString TVoxaSubstanceLibrary::BooleanTrue() {
    return TVOXAInterface::GetSingleton()->BooleanTrue();
}

bool TVoxaSubstanceLibrary::ShowSubstanceErrorMessages(const QString& aSubstanceGUID) {
    return TVOXAInterface::GetSingleton()->ShowSubstanceErrorMessages(aSubstanceGUID);
}
