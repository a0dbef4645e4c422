#pragma once
// A wholesale account of the demo shop in crores, opened by id only (fixtures_crores.cpp).

namespace demo::crores {

// The distributor the shop owes ₹9,87,65,432.10.
inline constexpr int supplierId = 901;
// Its purchase bill of ₹1,04,42,498.85, half a crore of it paid.
inline constexpr int purchaseId = 9001;
// A dealer's bill of ₹1,05,01,905.00 with ₹1,00,000 received.
inline constexpr int saleId = 9001;

} // namespace demo::crores
