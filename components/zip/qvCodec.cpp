// qvCodec's class table: the unzip and zip wrapper classes.
#include "cInfoZip_Unzip.h"
#include "cInfoZip_Zip.h"

#include "com/Component.h"

QV_CLASS_TABLE(QV_CLASS("qvCodec.cInfoZip_Unzip", qvCodec::CLSID_cInfoZip_Unzip, qvCodec::cInfoZip_Unzip),
               QV_CLASS("qvCodec.cInfoZip_Zip", qvCodec::CLSID_cInfoZip_Zip, qvCodec::cInfoZip_Zip))
