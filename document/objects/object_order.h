// Front-to-back order of design objects by their order numbers (RenumberObjects).
#pragma once

#include <vector>

class CQB_VemoObject;

// A stable sort by order number, ascending: back to front. Objects of equal number keep their
// places among themselves.
void SortObjectsByOrder(std::vector<CQB_VemoObject*>& objects);
