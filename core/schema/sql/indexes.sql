-- Indexes of the main database Data.mdb. None enforces anything the screens
-- do not already keep, except that a booking's BookingID is unique. They
-- serve the columns that the screens' and reports' statements join and
-- filter on: a booking's rows by BookingID, the day lists by date, a receipt
-- and a bill by their numbers. tarvo-makedb --upgrade adds the ones an older
-- database lacks.

CREATE UNIQUE INDEX BookingByID ON Booking (BookingID);
-- The day lists by date; with the columns of the numbers a new booking
-- takes (booking code per centre, CR number per year), so that the greatest
-- of a month or a year is read from the index alone.
CREATE INDEX BookingByDated ON Booking (Dated, CentreCode, BookingCode, CRNo);
-- The greatest CR number of a year lies in that year's range of numbers:
-- read from here without walking the year's bookings.
CREATE INDEX BookingByCrNo ON Booking (CRNo, Dated);
CREATE INDEX BookingItemByBooking ON BookingItem (BookingID);
-- The booked tests still without results, a small part of all: what the
-- pending lists and the finished-booking test read. Only a statement that
-- asks for IsOk = 0 uses it, so it changes no other plan.
CREATE INDEX BookingItemPending ON BookingItem (BookingID) WHERE IsOk = 0;
CREATE INDEX PatientTestByBooking ON PatientTest (BookingID);
CREATE INDEX WorkByBooking ON Work (BookingID);
CREATE INDEX TestResultByBooking ON TestResult (BookingID);
-- A booking's receipts with the columns of its ledger sums, so that the
-- sums are read from the index alone.
CREATE INDEX ReceiptByBooking ON Receipt (BookingID, DiscountAmount, paid, DiscountBy);
CREATE INDEX ReceiptByDated ON Receipt (Dated);
CREATE INDEX ReceiptByCode ON Receipt (ReceiptCode);
CREATE INDEX BillByBooking ON Bill (BookingID);
CREATE INDEX BillByNo ON Bill (BillNo);
CREATE INDEX BillByDated ON Bill (Dated);
CREATE INDEX BillItemByBooking ON BillItem (BookingID);
CREATE INDEX TestByID ON Test (TestID);
CREATE INDEX TestItemByTest ON TestItem (TestID);
