// The whole run time in one include.
#pragma once

#include "vb/Collection.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Strings.h"
#include "vb/Variant.h"
