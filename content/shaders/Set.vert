#include "Toon.vert"
