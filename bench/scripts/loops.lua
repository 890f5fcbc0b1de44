-- Nested integer loops with arithmetic in the body.
local s = 0
for i = 1, 9000 do
  for j = 1, 9000 do
    s = (s + i * j) % 1000003
  end
end
print(s)
