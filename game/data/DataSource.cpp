/*
 * Names the DataSource values for the field descriptors, in enum order.
 */
#include "data/DataSource.h"

ZYM_DEFINE_ENUM_SUBTYPE(DataSource, "kDataSource_Default", "kDataSource_Shared", "kDataSource_Profile",
                        "kDataSource_Network");
