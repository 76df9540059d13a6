/*
 * Fixes the texts and numbers on which the program and the substance library have to agree. Names
 * starting with cDLL are looked up as functions in the loaded library, those starting with cVOXA_
 * mostly as attributes in the lists it returns. The compiler cannot check the spelling of either:
 * a wrong letter shows up only when a lookup fails at run time. The texts are plain char pointers,
 * so comparing two of them with == compares addresses; convert one to a string class first.
 */
#pragma once
// Names shared with the substance library: where it is registered, how its lists are
// delimited, its compartment ids, the names of its functions and of the attributes in its
// information lists.

inline constexpr char cListDelimiterChar = ';';
// Key below "SOFTWARE\" and the value that holds the library file's full path.
inline constexpr const char* cRegKey = "Modelvale\\VOXA";
// Together with the suffix below this text also makes up the file name, "voxa_dll" and ".so", so
// changing it affects more than the registered value.
inline constexpr const char* cRegVOXADLLName = "voxa_dll";
// The ending of the library file on this platform (voxa_dll.so).
inline constexpr const char* cVOXALibrarySuffix = ".so";

// The ids run from 1 to 4 and belong to the library, so they cannot be renumbered on this side
// alone.
inline constexpr int cVOXA_CompartmentIDSoil = 1;
inline constexpr int cVOXA_CompartmentIDSurfaceWater = 2;
inline constexpr int cVOXA_CompartmentIDSediment = 3;
inline constexpr int cVOXA_CompartmentIDRecirculationWater = 4;

// The library's functions, in the order they are fetched.
inline constexpr const char* cDLLCreate = "Create";
inline constexpr const char* cDLLDestroy = "Destroy";
inline constexpr const char* cDLLOpenUI = "OpenUI";
inline constexpr const char* cDLLSetModelVersions = "SetModelVersions";
inline constexpr const char* cDLLSetCompartments = "SetCompartments";
inline constexpr const char* cDLLGetSubstancesGUIDList = "GetSubstancesGUIDList";
inline constexpr const char* cDLLGetSubstanceInfoListByGUID = "GetSubstanceInfoListByGUID";
// This function and the next translate in opposite directions, GUID to code and code to GUID;
// mixing them up still compiles, as both names are plain texts.
inline constexpr const char* cDLLGetSubstanceCodeByGUID = "GetSubstanceCodeByGUID";
inline constexpr const char* cDLLGetGUIDBySubstanceCode = "GetGUIDBySubstanceCode";
inline constexpr const char* cDLLEnsureUniqueSubstCode = "EnsureUniqueSubstCode";
inline constexpr const char* cDLLGetSubstanceChecksumByGUID = "GetSubstanceChecksumByGUID";
inline constexpr const char* cDLLGetMetabolitesGUIDList = "GetMetabolitesGUIDList";
inline constexpr const char* cDLLGetMetaboliteInfoListByGUID = "GetMetaboliteInfoListByGUID";
inline constexpr const char* cDLLGetMetabolitesList = "GetMetabolitesList";
inline constexpr const char* cDLLVersion = "Version";
inline constexpr const char* cDLLGetLastError = "GetLastError";
// This name, the next one and ChecksumName belong to functions although they end in "Name"; they
// are not attributes to look for in an information list.
inline constexpr const char* cDLLIncompleteAttributeName = "IncompleteAttributeName";
inline constexpr const char* cDLLIncompleteMetabsAttributeName = "IncompleteMetabsAttributeName";
inline constexpr const char* cDLLChecksumName = "ChecksumName";
inline constexpr const char* cDLLVanTHoffTempConversion = "VanTHoffTempConversion";
inline constexpr const char* cDLLShowSubstanceErrorMessages = "ShowSubstanceErrorMessages";
inline constexpr const char* cDLLImportSubstances = "ImportSubstances";
inline constexpr const char* cDLLImportMetabolites = "ImportMetabolites";
inline constexpr const char* cDLLBooleanToStr = "BooleanToStr";
inline constexpr const char* cDLLStrToBoolean = "StrToBoolean";
// The name of a function, not the text that stands for true; the same goes for BoolFalse.
inline constexpr const char* cDLLBoolTrue = "BoolTrue";
inline constexpr const char* cDLLBoolFalse = "BoolFalse";

// Attributes of the information lists that the program reads.
inline constexpr const char* cVOXA_SubstanceGUID = "SubstanceGUID";
inline constexpr const char* cVOXA_SubstanceCode = "SubstanceCode";
inline constexpr const char* cVOXA_Name = "Name";
// Of a metabolite in its relation to a parent: the fraction formed.
inline constexpr const char* cVOXA_FraPrtDau = "FraPrtDau";
inline constexpr const char* cVOXA_MolMass = "MolMass";
// Surface water and sediment.
inline constexpr const char* cVOXA_DT50WatRef = "DT50WatRef";
// The water and sediment attributes differ only in the ending Wat or Sed. A swapped pair compiles
// and finds a value, but that of the other compartment.
inline constexpr const char* cVOXA_TemRefTraWat = "TemRefTraWat";
inline constexpr const char* cVOXA_DT50SedRef = "DT50SedRef";
inline constexpr const char* cVOXA_TemRefTraSed = "TemRefTraSed";
inline constexpr const char* cVOXA_MolEntTraWat = "MolEntTraWat";
inline constexpr const char* cVOXA_MolEntTraSed = "MolEntTraSed";
// The next six names are two sets of three, ending in Sed and Sus, and have to be kept apart in
// the same way.
inline constexpr const char* cVOXA_KomSed = "KomSed";
inline constexpr const char* cVOXA_ConLiqRefSed = "ConLiqRefSed";
inline constexpr const char* cVOXA_ExpFreSed = "ExpFreSed";
inline constexpr const char* cVOXA_KomSus = "KomSus";
inline constexpr const char* cVOXA_ConLiqRefSus = "ConLiqRefSus";
inline constexpr const char* cVOXA_ExpFreSus = "ExpFreSus";
// Written with a small s, unlike KSorEql in the soil group; a case-sensitive lookup finds neither
// under the other's spelling.
inline constexpr const char* cVOXA_KsorMph = "KsorMph";
// Gas and liquid partitioning, diffusion.
inline constexpr const char* cVOXA_PreVapRef = "PreVapRef";
inline constexpr const char* cVOXA_TemRefVap = "TemRefVap";
inline constexpr const char* cVOXA_MolEntVap = "MolEntVap";
inline constexpr const char* cVOXA_SlbWatRef = "SlbWatRef";
inline constexpr const char* cVOXA_TemRefSlb = "TemRefSlb";
inline constexpr const char* cVOXA_MolEntSlb = "MolEntSlb";
inline constexpr const char* cVOXA_CofDifWatRef = "CofDifWatRef";
inline constexpr const char* cVOXA_CofDifAirRef = "CofDifAirRef";
// One name serves both coefficients above; there is no separate one for water and air.
inline constexpr const char* cVOXA_TemRefDif = "TemRefDif";
// Soil.
inline constexpr const char* cVOXA_OptDT50 = "OptDT50";
// Also the beginning of DT50RefDinf, so a lookup has to compare whole names and not just their
// start.
inline constexpr const char* cVOXA_DT50Ref = "DT50Ref";
// TemRefTraWat, TemRefTraSed and three names of the recirculation group begin with this text.
inline constexpr const char* cVOXA_TemRefTra = "TemRefTra";
inline constexpr const char* cVOXA_ExpLiqTra = "ExpLiqTra";
inline constexpr const char* cVOXA_OptCntLiqTraRef = "OptCntLiqTraRef";
// Contained in OptCntLiqTraRef above, so searching a list for this text alone could stop at the
// wrong entry.
inline constexpr const char* cVOXA_CntLiqTraRef = "CntLiqTraRef";
inline constexpr const char* cVOXA_MolEntTra = "MolEntTra";
inline constexpr const char* cVOXA_OptCofFreCode = "OptCofFreCode";
inline constexpr const char* cVOXA_ConLiqRef = "ConLiqRef";
inline constexpr const char* cVOXA_ExpFre = "ExpFre";
// KomEqlAcid, KomEqlBase and KomEqlSub begin with this name and are attributes of their own.
inline constexpr const char* cVOXA_KomEql = "KomEql";
inline constexpr const char* cVOXA_KomEqlAcid = "KomEqlAcid";
inline constexpr const char* cVOXA_KomEqlBase = "KomEqlBase";
// This name and the next begin with a small letter, unlike the other attributes here.
inline constexpr const char* cVOXA_pKa = "pKa";
inline constexpr const char* cVOXA_pHCorrection = "pHCorrection";
inline constexpr const char* cVOXA_KSorEql = "KSorEql";
inline constexpr const char* cVOXA_MolEntSor = "MolEntSor";
inline constexpr const char* cVOXA_TemRefSor = "TemRefSor";
inline constexpr const char* cVOXA_CofDesRat = "CofDesRat";
inline constexpr const char* cVOXA_FacSorNeqEql = "FacSorNeqEql";
inline constexpr const char* cVOXA_FacUpt = "FacUpt";
inline constexpr const char* cVOXA_OptDspCrp = "OptDspCrp";
// Four names follow that differ only in the letters between DT50 and Crp: Dsp, Pen, Vol and Tra.
inline constexpr const char* cVOXA_DT50DspCrp = "DT50DspCrp";
inline constexpr const char* cVOXA_DT50PenCrp = "DT50PenCrp";
inline constexpr const char* cVOXA_DT50VolCrp = "DT50VolCrp";
inline constexpr const char* cVOXA_DT50TraCrp = "DT50TraCrp";
inline constexpr const char* cVOXA_FacWasCrp = "FacWasCrp";
// Recirculation water of soilless cultivation.
inline constexpr const char* cVOXA_DT50RecWatRef = "DT50RecWatRef";
inline constexpr const char* cVOXA_TemRefTraRecWat = "TemRefTraRecWat";
// Ref stands before the ending here but at the end in DT50RecWatRef, so one name cannot be derived
// from the other by swapping a part.
inline constexpr const char* cVOXA_DT50RefDinf = "DT50RefDinf";
inline constexpr const char* cVOXA_TemRefTraDinf = "TemRefTraDinf";
inline constexpr const char* cVOXA_MolEntTraRecWat = "MolEntTraRecWat";
inline constexpr const char* cVOXA_MolEntTraAir = "MolEntTraAir";
inline constexpr const char* cVOXA_CofOctWat = "CofOctWat";
inline constexpr const char* cVOXA_TemRefTraAir = "TemRefTraAir";
// Differs from DT50DspCrp of the soil group only in its ending.
inline constexpr const char* cVOXA_DT50DspSub = "DT50DspSub";
inline constexpr const char* cVOXA_DT50TraFlr = "DT50TraFlr";
inline constexpr const char* cVOXA_DT50TraAir = "DT50TraAir";
inline constexpr const char* cVOXA_KomEqlSub = "KomEqlSub";
