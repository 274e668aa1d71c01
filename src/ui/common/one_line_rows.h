#pragma once

class QTableView;

namespace tarnwick {

// Makes a table a list of one-line rows of one height (`minimumHeight` at the least), without row
// numbers, its last column stretched and whole rows chosen one at a time: the table then keeps no
// item of its own for a row, so rows added or taken away cost what the rows in view do, however
// many there are.
void ShowOneLineRows(QTableView& table, int minimumHeight = 0);

}  // namespace tarnwick
